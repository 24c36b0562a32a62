#pragma once

// The status bar and the tool-bar strip, under the unit name report code knows.

#include "platform/ui/CoolBar.h"
#include "platform/ui/StatusBar.h"
