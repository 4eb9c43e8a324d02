#pragma once

// The settings unit: values mirrored in the program's own settings key, loaded when created and
// saved when destroyed, and the window placement built from seven of them.

#include "RegistryFormInfo.h"
#include "RegistryInteger.h"
#include "RegistryVariable.h"
#include "SettingsLocation.h"
