// The design system's components in one include: a program that includes it can build every kit
// component from a template (each header registers its types).
#pragma once

#include "app/ui/kit/button/ButtonCompanions.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/button/CustomTransition.h"
#include "app/ui/kit/button/ShadowEffectExtension.h"
#include "app/ui/kit/layout/CameraTilt.h"
#include "app/ui/kit/layout/DragHandlers.h"
#include "app/ui/kit/layout/ExpansionToggle.h"
#include "app/ui/kit/layout/SafeArea.h"
#include "app/ui/kit/paging/PageControl.h"
#include "app/ui/kit/paging/PagingScrollviewController.h"
#include "app/ui/kit/paging/ViewController.h"
#include "app/ui/kit/text/HyperLinkText.h"
#include "app/ui/kit/text/TextForms.h"
#include "app/ui/kit/text/Typography.h"
