// Small pieces every host suite uses: the exception guard around suite bodies, tables of
// generational handles, observer lists and the host's error log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/result.h"
#include "host/types.h"

namespace rvhost {

// Runs the body of a suite call and turns any exception into a result code: no exception
// crosses a suite call.
template <typename F> ai::Err guarded(F&& body) noexcept {
    try {
        return body();
    } catch (const ai::Error& e) {
        return e.code();
    } catch (...) {
        return ai::kCantHappenErr;
    }
}

// A result code as text for log lines: its four characters when they are printable, else hex.
std::string codeText(ai::Err code);

// Objects named by generational handles. Slots are never reused, so a removed object's handle
// stays invalid for the life of the table; objects keep their address while they live.
template <typename Tag, typename T> class HandleTable {
  public:
    using Handle = ai::Handle<Tag>;

    Handle add(std::unique_ptr<T> value) {
        slots_.push_back(std::move(value));
        return Handle{static_cast<uint32_t>(slots_.size() - 1), 1};
    }
    T* find(Handle h) const {
        if (h.generation != 1 || h.index >= slots_.size())
            return nullptr;
        return slots_[h.index].get();
    }
    bool remove(Handle h) {
        if (find(h) == nullptr)
            return false;
        slots_[h.index].reset();
        return true;
    }
    // Live handles in the order the objects were added.
    std::vector<Handle> handles() const {
        std::vector<Handle> out;
        for (uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i])
                out.push_back(Handle{i, 1});
        }
        return out;
    }

  private:
    std::vector<std::unique_ptr<T>> slots_;
};

// Callbacks a window (or a test) registers to follow a model.
template <typename... Args> class Observers {
  public:
    using Callback = std::function<void(Args...)>;
    int add(Callback callback) {
        callbacks_.emplace_back(++lastId_, std::move(callback));
        return lastId_;
    }
    void remove(int id) {
        std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
    }
    // Calls a copy of the list, so a callback may add or remove observers.
    void notify(Args... args) const {
        const auto copy = callbacks_;
        for (const auto& entry : copy)
            entry.second(args...);
    }

  private:
    std::vector<std::pair<int, Callback>> callbacks_;
    int lastId_ = 0;
};

// The lines the host writes on the standard error stream, kept for the dumps.
class HostLog {
  public:
    void line(const std::string& text);
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

} // namespace rvhost
