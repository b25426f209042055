// The test programs' heavy headers: the libraries' set and GoogleTest.
#pragma once

#include "cmake/pch/Library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
