#pragma once
#include "platform/core/Asset.h"

// Minimum device capabilities of a graphics tier.
class AndroidGraphicsBucket : public bf::Asset {
 public:
  int GraphicsMemorySize = 0;  // megabytes
  int SystemMemorySize = 0;    // megabytes
  int ProcessorCount = 0;
  int ShaderLevel = 0;

  // True when the device meets every minimum (graphics memory, system memory, processors, shader
  // level, tested in that order).
  bool CanThisDeviceHandle() const;
};
