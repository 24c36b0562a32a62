#pragma once

// Panels, scroll boxes, picture controls and shapes, under the unit name report code knows.

#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Shape.h"
