/*
 * Compares the device with a tier's minimums; an equal value passes, and the first shortfall ends
 * the test.
 */
#include "boot/AndroidGraphicsBucket.h"

#include "platform/services/DeviceInfo.h"

bool AndroidGraphicsBucket::CanThisDeviceHandle() const {
  return bf::DeviceInfo::GraphicsMemorySize() >= GraphicsMemorySize &&
         bf::DeviceInfo::SystemMemorySize() >= SystemMemorySize &&
         bf::DeviceInfo::ProcessorCount() >= ProcessorCount && bf::DeviceInfo::GraphicsShaderLevel() >= ShaderLevel;
}
