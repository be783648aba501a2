// The game links its own libm (third_party/musl-libm) so that a run gives the same bits natively
// and in the browser. That holds only while every caller reaches it: the game's code, and the
// shared libraries (Bullet) that would otherwise bind to glibc's.
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string ObjectHolding(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "(unknown)";
  return info.dli_fname;
}

TEST(SharedLibm, EveryCallerBindsToTheLinkedCopy) {
  const std::string self = ObjectHolding(reinterpret_cast<const void*>(&ObjectHolding));
  for (const char* name : {"sinf", "cosf", "tanf", "sincosf", "asinf", "acosf", "atanf", "atan2f", "cbrtf", "expf",
                           "logf", "powf", "sin", "cos", "tan", "sincos", "exp", "log", "pow"}) {
    void* symbol = dlsym(RTLD_DEFAULT, name);
    ASSERT_NE(symbol, nullptr) << name;
    // What the dynamic linker hands a shared library asking for the name.
    EXPECT_EQ(ObjectHolding(symbol), self) << name << " resolves outside the game";
  }
}

// The compiler turns sinf(x) and cosf(x) of one x into one sincosf call; the results must not
// depend on whether it did.
TEST(SharedLibm, SinCosMatchesSinAndCosBitForBit) {
  float (*volatile sin_f)(float) = sinf;
  float (*volatile cos_f)(float) = cosf;
  void (*volatile sincos_f)(float, float*, float*) = sincosf;
  double (*volatile sin_d)(double) = sin;
  double (*volatile cos_d)(double) = cos;
  void (*volatile sincos_d)(double, double*, double*) = sincos;
  for (float x : {0.0f, -0.0f, 1e-30f, 0.5f, 0.7853982f, 1.5707964f, 2.3561945f, 3.1415927f, -4.712389f, 100.25f,
                  12345.678f, -1e8f, 3.4e38f}) {
    float s = 0, c = 0;
    sincos_f(x, &s, &c);
    const float s1 = sin_f(x), c1 = cos_f(x);
    EXPECT_EQ(std::memcmp(&s, &s1, sizeof s), 0) << "sinf " << x;
    EXPECT_EQ(std::memcmp(&c, &c1, sizeof c), 0) << "cosf " << x;
    double sd = 0, cd = 0;
    sincos_d(x, &sd, &cd);
    EXPECT_EQ(sd, sin_d(x)) << "sin " << x;
    EXPECT_EQ(cd, cos_d(x)) << "cos " << x;
  }
}

}  // namespace
