/*
 * Builds a window's plug-in host object through the class registry, keeping a non-owning pointer
 * to the window.
 */
#include "WindowObject.h"

#include "runtime/ClassRegistry.h"

Ref<WindowObject> WindowObject::Make(Window& window)
{
    Ref<WindowObject> object = ClassRegistry::Instance().NewOfOwnClass<WindowObject>("Window");
    object->window_ = &window;
    return object;
}
