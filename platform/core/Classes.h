#pragma once

// Everything of the component layer in one include.
#include "platform/core/Application.h"
#include "platform/core/Colors.h"
#include "platform/core/Component.h"
#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/core/Streams.h"
#include "platform/core/Strings.h"
