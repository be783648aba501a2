#pragma once
#include "platform/core/Ray.h"
