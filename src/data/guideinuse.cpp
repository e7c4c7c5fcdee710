#include "data/guideinuse.h"

namespace {
int g_users = 0;
} // namespace

GuideInUse::GuideInUse() {
    ++g_users;
}

GuideInUse::~GuideInUse() {
    --g_users;
}

bool IsGuideInUse() {
    return g_users > 0;
}
