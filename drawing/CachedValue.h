#pragma once
// One piece of driver state as the OpenGL device last set it, or unknown:
// nothing has set it yet, or it may have changed behind the device's back
// (the object it named was deleted, or ResetState was asked for).

template <typename T>
class CachedValue {
public:
    // True only when the value is known and equal to wanted.
    bool Holds(const T& wanted) const { return known && value == wanted; }
    bool Known() const { return known; }
    const T& Value() const { return value; }

    void Set(const T& wanted) {
        value = wanted;
        known = true;
    }
    void Forget() { known = false; }

private:
    T value{};
    bool known = false;
};
