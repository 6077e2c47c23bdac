#pragma once
// The custom action's interface lives with the application's action types;
// this name stays for the wrapper's users.
#include "Wicker/AppEngine/ICustomAppModel.h"
