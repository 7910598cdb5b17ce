#pragma once
// A callable pair (target, function) and the ordered set that holds them.
//
// Sets are ordered by the target's address, then by the function's address,
// and never hold two equal delegates. Calling a set calls every entry in set
// order; an entry may add or remove entries (itself included) while it runs.
//
// What this does NOT do: own its targets, copy the set while calling it, or
// allocate while calling it.

#include <cstdint>
#include <set>

template <typename... Args>
struct Delegate {
    using Function = void (*)(void* target, Args... args);

    void* target = nullptr;
    Function function = nullptr;

    void operator()(Args... args) const { function(target, args...); }

    // A delegate that calls object->*Method(args...).
    template <auto Method, typename T>
    static Delegate Bind(T* object) {
        return Delegate{object, [](void* t, Args... args) { (static_cast<T*>(t)->*Method)(args...); }};
    }

    // A delegate that calls a free function; its target is null.
    template <void (*Free)(Args...)>
    static Delegate Bind() {
        return Delegate{nullptr, [](void*, Args... args) { Free(args...); }};
    }

    friend bool operator<(const Delegate& a, const Delegate& b) {
        auto at = reinterpret_cast<std::uintptr_t>(a.target), bt = reinterpret_cast<std::uintptr_t>(b.target);
        if (at != bt)
            return at < bt;
        return reinterpret_cast<std::uintptr_t>(a.function) < reinterpret_cast<std::uintptr_t>(b.function);
    }
    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.target == b.target && a.function == b.function;
    }
};

template <typename... Args>
class DelegateSet {
public:
    using Entry = Delegate<Args...>;

    bool Add(const Entry& entry) { return entries.insert(entry).second; }
    bool Remove(const Entry& entry) { return entries.erase(entry) != 0; }
    bool Contains(const Entry& entry) const { return entries.count(entry) != 0; }
    bool Empty() const { return entries.empty(); }
    std::size_t Size() const { return entries.size(); }
    const Entry& First() const { return *entries.begin(); }

    // Each call re-finds its place by value, so entries added or removed by a
    // callee neither invalidate the walk nor get called twice.
    void Call(Args... args) const {
        for (auto it = entries.begin(); it != entries.end();) {
            const Entry entry = *it;
            entry(args...);
            it = entries.upper_bound(entry);
        }
    }

private:
    std::set<Entry> entries;
};
