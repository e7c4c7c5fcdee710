#include "data/guideinuse.h"

namespace {
int g_users = 0;

std::function<void()>& listener() {
    static std::function<void()> f;
    return f;
}

void tell() {
    if (listener())
        listener()();
}
} // namespace

GuideInUse::GuideInUse() {
    if (g_users++ == 0)
        tell();
}

GuideInUse::~GuideInUse() {
    if (--g_users == 0)
        tell();
}

void SetGuideInUseListener(std::function<void()> listener_) {
    listener() = std::move(listener_);
}

bool IsGuideInUse() {
    return g_users > 0;
}
