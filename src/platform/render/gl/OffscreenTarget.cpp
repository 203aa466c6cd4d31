/*
 * Creates a framebuffer backed by colour and depth renderbuffers, and keeps one process-wide
 * record of the framebuffer bound last. Binding through the class updates that record; the
 * constructor binds directly and then uses the record to put the earlier target back.
 */
#include "platform/render/gl/OffscreenTarget.h"

#include "platform/render/gl/Gl.h"

namespace rt {

namespace {
unsigned bound = 0; // one context per process
}

unsigned OffscreenTarget::boundFramebuffer() { return bound; }

void OffscreenTarget::bindFramebuffer(unsigned fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    bound = fbo;
}

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // The check reads whichever framebuffer is bound, so it comes before the restore. Failure does
    // not throw; it shows only through complete().
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, bound);
}

OffscreenTarget::~OffscreenTarget() {
    // Without the reset, the next constructor would try to restore a deleted framebuffer.
    if (bound == fbo_) bound = 0; // deleting the bound framebuffer binds the window's
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

void OffscreenTarget::bind() const {
    bindFramebuffer(fbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

void OffscreenTarget::unbind() { bindFramebuffer(0); }

} // namespace rt
