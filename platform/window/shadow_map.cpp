/*
 * Makes a depth-only framebuffer once and lends it out for each shadow pass. The constructor pairs
 * it with a depth texture and records whether the driver accepts the pair. After that, begin sends
 * drawing into it and end puts the earlier target back, so the two calls belong together.
 */
#include "platform/window/shadow_map.hpp"

#include "platform/core/debug.hpp"
#include "platform/window/gl.hpp"

namespace platform {

ShadowMap::ShadowMap() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float lit[] = {1.0f, 1.0f, 1.0f, 1.0f};  // outside the map nothing is shadowed
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
    // Sampling now yields the result of a comparison, 1 where the reference depth is no greater
    // than the stored one. The border depth of 1 therefore passes every reference up to 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ready_) Debug::logWarning("ShadowMap: no depth framebuffer; the scene is drawn without shadows");
}

ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

void ShadowMap::begin() {
    // There is room for one target only, so a second begin before end would lose the first.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kSize, kSize);
    // The clear obeys the depth mask, so depth writes must be on by now.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::end(int width, int height) const {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous_));
    // The viewport is not saved by begin, so the caller passes its size.
    glViewport(0, 0, width, height);
}

}  // namespace platform
