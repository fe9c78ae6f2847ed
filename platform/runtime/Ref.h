#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

// Holds one reference to a host object, string, array or memory block (anything with Lock/Unlock).
// Adopt takes over a reference the caller already owns (what builders and PluginNewInstance return);
// Retain adds one of its own.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}

    static Ref Adopt(T* p) noexcept { return Ref(p); }
    static Ref Retain(T* p) noexcept
    {
        if (p) p->Lock();
        return Ref(p);
    }

    Ref(const Ref& other) noexcept : p_(other.p_)
    {
        if (p_) p_->Lock();
    }
    Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U> other) noexcept : p_(other.Release())
    {
    }

    Ref& operator=(Ref other) noexcept
    {
        std::swap(p_, other.p_);
        return *this;
    }
    ~Ref()
    {
        if (p_) p_->Unlock();
    }

    T* Get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

    // Hands the reference to the caller (e.g. as the result of a native function).
    [[nodiscard]] T* Release() noexcept { return std::exchange(p_, nullptr); }
    void Reset() noexcept { Ref().swap(*this); }
    void swap(Ref& other) noexcept { std::swap(p_, other.p_); }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.p_ == b; }

private:
    explicit Ref(T* p) noexcept : p_(p) {}
    T* p_ = nullptr;
};

// A Ref to a derived type, or an empty one when obj is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& obj) noexcept
{
    return Ref<U>::Retain(dynamic_cast<U*>(obj.Get()));
}
