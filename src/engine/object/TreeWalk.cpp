#include "engine/object/TreeWalk.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

namespace {

struct Pending {
    Engine* engine;
    ObjectId id;
};

// Walks nest (a visitor may find things), so each depth keeps its own stack; kept between walks so a
// frame that walks allocates nothing once warm.
class StackLease {
public:
    StackLease() {
        if (Pool().size() <= Depth()) Pool().emplace_back();
        stack_ = &Pool()[Depth()];
        ++Depth();
        stack_->clear();
    }
    ~StackLease() {
        stack_->clear();
        --Depth();
    }
    StackLease(const StackLease&) = delete;
    StackLease& operator=(const StackLease&) = delete;
    std::vector<Pending>& stack() { return *stack_; }

private:
    // A deque: growing it for a deeper walk leaves the outer walks' stacks where they are.
    static std::deque<std::vector<Pending>>& Pool() {
        thread_local std::deque<std::vector<Pending>> pool;
        return pool;
    }
    static std::size_t& Depth() {
        thread_local std::size_t depth = 0;
        return depth;
    }
    std::vector<Pending>* stack_;
};

} // namespace

bool ForEachInTree(GameObject* root, TreeVisitor visit) {
    GameObject* const roots[] = {root};
    return ForEachInTree(std::span<GameObject* const>(roots, root ? 1u : 0u), visit);
}

bool ForEachInTree(std::span<GameObject* const> roots, TreeVisitor visit) {
    StackLease lease;
    std::vector<Pending>& stack = lease.stack();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (*it) stack.push_back({(*it)->engine(), (*it)->Id()});
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        auto* o = static_cast<GameObject*>(next.engine->ResolveAny(next.id));
        if (!o) continue; // freed by an earlier visit
        const TreeStep step = visit(*o);
        if (step == TreeStep::Stop) return false;
        if (step == TreeStep::SkipChildren) continue;
        const auto& children = o->children();
        for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back({(*c)->engine(), (*c)->Id()});
    }
    return true;
}

} // namespace engine
