#pragma once

namespace platform {

// A depth texture drawn from the sun, which the scene's shader compares against to find
// what lies in shadow. Needs the window's OpenGL context to be current while it lives.
class ShadowMap {
  public:
    static constexpr int kSize = 1024;

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool ready() const { return ready_; }
    // Binds its framebuffer and clears it; the caller draws depth, then calls end, which
    // binds again the framebuffer that was bound before.
    void begin();
    void end(int width, int height) const;
    unsigned texture() const { return texture_; }

  private:
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    bool ready_ = false;
    int previous_ = 0;
};

}  // namespace platform
