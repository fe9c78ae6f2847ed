#include "WindowObject.h"

#include "runtime/ClassRegistry.h"

#include <mutex>

Ref<WindowObject> WindowObject::Make(Window& window)
{
    static std::once_flag once;
    std::call_once(once, [] {
        ClassRegistry::Instance().RegisterHostClass("Window", "", [] () -> Object* { return new WindowObject(); });
    });
    Ref<WindowObject> object = ClassRegistry::Instance().New<WindowObject>("Window");
    object->window_ = &window;
    return object;
}
