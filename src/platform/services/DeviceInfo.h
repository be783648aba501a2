#pragma once

namespace bf {

// Device capability queries. On the desktop the processor count and system memory are the
// machine's; graphics memory and shader level describe the emulated phone and can be set.
class DeviceInfo {
 public:
  static int GraphicsMemorySize();  // megabytes
  static int SystemMemorySize();    // megabytes
  static int ProcessorCount();
  static int GraphicsShaderLevel();  // 30 = GLES 3.0 class, 45 = GLES 3.1, 50 = desktop GL 4.x
  static void SetGraphicsMemorySize(int mb);
  static void SetSystemMemorySize(int mb);  // 0: the machine's
  static void SetProcessorCount(int n);     // 0: the machine's
  static void SetGraphicsShaderLevel(int level);
  static void Reset();
};

}  // namespace bf
