#pragma once
// The windows layer in one include: Form and FormSlot, the controls, pop-up menus, the list
// view, the folder tree, picture stores, pointers, key codes and the test hooks.

#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/foldertree.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/listview.h"
#include "platform/forms/painthold.h"
#include "platform/forms/picturestore.h"
#include "platform/forms/pointer.h"
#include "platform/forms/popupmenu.h"
#include "platform/forms/testhook.h"
