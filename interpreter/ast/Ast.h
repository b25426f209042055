// The whole syntax tree: the program, statements, expressions and literals.
#pragma once

#include "interpreter/ast/Expressions.h"
#include "interpreter/ast/Literals.h"
#include "interpreter/ast/Node.h"
#include "interpreter/ast/Statements.h"
