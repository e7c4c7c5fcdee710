#include "capture/ctargetwnd.h"

#include <map>
#include <memory>

CTargetWnd* CTargetWnd::FromHandle(WId handle) {
    if (!handle)
        return nullptr;
    static std::map<WId, std::unique_ptr<CTargetWnd>> objects;
    auto& object = objects[handle];
    if (!object)
        object.reset(new CTargetWnd(handle));
    return object.get();
}
