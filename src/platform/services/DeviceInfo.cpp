/*
 * Answers capability queries from process-wide values that the setters overwrite and Reset
 * restores. Graphics memory and shader level are returned as stored; system memory and processor
 * count use a stored value above 0 and otherwise ask the machine.
 */
#include "platform/services/DeviceInfo.h"

#include <unistd.h>

#include <thread>

namespace bf {
namespace {
constexpr int kDefaultGraphicsMemory = 2048;
constexpr int kDefaultShaderLevel = 45;  // an OpenGL 3.3 / GLES 3.1 class device
int g_graphicsMemory = kDefaultGraphicsMemory;
int g_systemMemory = 0;
int g_processors = 0;
int g_shaderLevel = kDefaultShaderLevel;
}  // namespace

int DeviceInfo::GraphicsMemorySize() { return g_graphicsMemory; }

int DeviceInfo::SystemMemorySize() {
  if (g_systemMemory > 0) return g_systemMemory;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for a value it cannot determine, so a result of 0 means unknown.
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, so a 32-bit long cannot overflow: 2097152 pages of 4096 bytes give
  // 8192.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

int DeviceInfo::ProcessorCount() {
  if (g_processors > 0) return g_processors;
  const unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown.
  return n == 0 ? 1 : static_cast<int>(n);
}

int DeviceInfo::GraphicsShaderLevel() { return g_shaderLevel; }
void DeviceInfo::SetGraphicsMemorySize(int mb) { g_graphicsMemory = mb; }
void DeviceInfo::SetSystemMemorySize(int mb) { g_systemMemory = mb; }
void DeviceInfo::SetProcessorCount(int n) { g_processors = n; }
void DeviceInfo::SetGraphicsShaderLevel(int level) { g_shaderLevel = level; }
void DeviceInfo::Reset() {
  g_graphicsMemory = kDefaultGraphicsMemory;
  g_systemMemory = 0;
  g_processors = 0;
  g_shaderLevel = kDefaultShaderLevel;
}

}  // namespace bf
