// Which component gets which kind of entry, and entries joining and leaving.
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_world_impl.hpp"

namespace engine {

// The first registered body in component order stands for its object; refresh() gives the others
// no entry.
Rigidbody* PhysicsWorld::Impl::first_body(const Object& o) {
    for (const auto& c : o.components())
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->m_registered) return rb;
    return nullptr;
}

// The first solid collider wins even when a trigger stands before it. The first trigger is used
// only if there is no solid one, and null means no registered collider at all.
Collider* PhysicsWorld::Impl::main_collider(const Object& o) {
    Collider* trigger = nullptr;
    for (const auto& c : o.components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->m_registered) {
            if (!col->is_trigger) return col;
            if (!trigger) trigger = col;
        }
    return trigger;
}

// The search begins at the object itself, so its own body goes before any ancestor's, and the
// nearest ancestor before a farther one.
Rigidbody* PhysicsWorld::Impl::carrier_of(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (Rigidbody* rb = first_body(*p)) return rb;
    return nullptr;
}

// Does nothing unless the layout changed. Otherwise each entry still wanted is stamped with the
// new count, and those left with an older stamp are erased.
void PhysicsWorld::Impl::refresh() {
    if (!layout_dirty) return;
    layout_dirty = false;
    // Set for the whole pass and cleared before join_queued_statics() handles what was queued.
    queueing_statics = true;
    ++refresh_count;
    for (Component* comp : registered) {
        if (auto* rb = dynamic_cast<Rigidbody*>(comp)) {
            if (first_body(rb->object()) != rb) continue;
            // The cap holds back new bodies only; one that already has an entry goes on to
            // ensure() and keeps its place.
            if (!find(rb) && bodies.size() >= k_max_bodies) {
                if (!told_body_cap)
                    log.warning("Physics: a scene may hold at most " + std::to_string(k_max_bodies) + " bodies; \"" +
                                rb->object().path() + "\" and any after it are left out");
                told_body_cap = true;
                continue;
            }
            ensure(*rb, main_collider(rb->object()), rb->is_kinematic ? Kind::Kinematic : Kind::Dynamic, nullptr)
                .wanted_at = refresh_count;
            continue;
        }
        auto* c = static_cast<Collider*>(comp);
        Rigidbody* carrier = carrier_of(c->object());
        // This collider is already the shape of its body's own entry, and a second entry would put
        // it in the world twice. With two solid colliders beside a body, the first is skipped here
        // and the second gets a carried entry.
        if (carrier && &carrier->object() == &c->object() && main_collider(c->object()) == c) continue;
        ensure(*c, c, carrier ? Kind::Carried : Kind::Static, carrier).wanted_at = refresh_count;
    }
    // In id order, so Bullet sees the same removals in every run.
    std::vector<const Component*> stale;
    // Keys are gathered first because erase() changes `entries`, which must not happen while it is
    // being walked.
    for (const auto& e : entries)
        if (e->wanted_at != refresh_count) stale.push_back(e->key());
    queueing_statics = false;
    join_queued_statics();
    for (const Component* key : stale) erase(key);
}

// Returns the entry for `key`, making one if needed. An entry with the same collider and carrier
// is kept, id included, so a body switching between dynamic and kinematic is rebuilt without
// losing its pairs.
PhysicsWorld::Impl::Entry& PhysicsWorld::Impl::ensure(Component& key, Collider* collider, Kind kind,
                                                      Rigidbody* carrier) {
    Entry* e = find(&key);
    if (e && e->collider == collider && e->carrier == carrier) {
        if ((e->kind == Kind::Dynamic || e->kind == Kind::Kinematic) && e->kind != kind) {
            e->kind = kind;
            rebuild(*e);
        }
        return *e;
    }
    // A new shape or a new carrier is a new collider as far as pairs go.
    if (e) erase(&key);
    auto made = std::make_unique<Entry>();
    // Ids only rise and entries are appended, so `entries` stays in id order without sorting.
    made->id = next_id++;
    made->kind = kind;
    made->body = dynamic_cast<Rigidbody*>(&key);
    made->collider = collider;
    made->carrier = carrier;
    e = made.get();
    entries.push_back(std::move(made));
    if (e->body) bodies.push_back(e);
    // Whether a collider sweeps is a scene file's choice, made before it joins.
    if (collider && collider->swept) swept.push_back(e);
    ++added_since_rebalance;
    by_component[&key] = e;
    rebuild(*e);
    // After the rebuild has read the revision, so the next change is heard.
    e->owner().transform().set_watcher(this);
    return *e;
}

// Only notes the component; its entry is made by the next refresh(). The flag keeps a second call
// from listing it twice.
void PhysicsWorld::Impl::enlist(Component& c, bool& registered_flag) {
    if (registered_flag) return;
    registered_flag = true;
    registered.push_back(&c);
    layout_dirty = true;
}

// The component's own entry goes at once, not at the next refresh, because the entry refers to the
// component.
void PhysicsWorld::Impl::delist(Component& c, bool& registered_flag) {
    if (!registered_flag) return;
    registered_flag = false;
    std::erase(registered, &c);
    erase(&c);
    // An entry that used it keeps its Bullet object until the next
    // refresh, but must not point at it meanwhile.
    for (auto& e : entries) {
        if (e->collider == &c) e->collider = nullptr;
        if (e->carrier == &c) e->carrier = nullptr;
    }
    layout_dirty = true;
}

// Objects must leave the Bullet world before the entries that own them are cleared, or the world
// would hold dangling pointers.
void PhysicsWorld::Impl::drop_everything() {
    for (auto& e : entries) {
        e->owner().transform().set_watcher(nullptr);
        if (e->object) world.removeCollisionObject(e->object.get());
    }
    entries.clear();
    by_component.clear();
    bodies.clear();
    swept.clear();
    registered.clear();
    moved.clear();
    due.clear();
    overlaps.clear();
    touches.clear();
    sleeping.clear();
    layout_dirty = false;
}

// The order matters: the owner is fetched while the entry lives, and the raw pointers in `bodies`
// and `swept` go before `entries` frees what they point to.
void PhysicsWorld::Impl::erase(const Component* key) {
    Entry* e = find(key);
    if (!e) return;
    Object& owner = e->owner();
    by_component.erase(key);
    remove_from_world(*e);
    std::erase(bodies, e);
    std::erase(swept, e);
    std::erase_if(entries, [e](const std::unique_ptr<Entry>& p) { return p.get() == e; });
    const auto& parts = owner.components();
    // The key is already out of the map, so this asks about the object's other components. While
    // one of them has an entry, the transform must keep its watcher.
    if (std::none_of(parts.begin(), parts.end(), [&](const auto& c) { return find(c.get()); }))
        owner.transform().set_watcher(nullptr);
}

// Ids are queued rather than pointers, so an entry erased before catch_up() is simply not found
// there.
void PhysicsWorld::Impl::transform_moved(Object& object) {
    for (const auto& c : object.components())
        if (const Entry* e = find(c.get())) moved.push_back(e->id);
}

void PhysicsWorld::Impl::catch_up() {
    // The swap leaves `moved` empty, so a move reported during the syncs below waits for the next
    // call instead of growing the list being walked.
    std::swap(due, moved);
    moved.clear();
    // Bodies are synced whether or not they reported a move; sorting then removes those queued
    // twice and fixes the order.
    for (const Entry* b : bodies) due.push_back(b->id);
    std::sort(due.begin(), due.end());
    due.erase(std::unique(due.begin(), due.end()), due.end());
    for (unsigned id : due)
        if (Entry* e = find(id)) sync(*e);
}

} // namespace engine
