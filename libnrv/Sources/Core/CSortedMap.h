#pragma once
// Ordered map on a balanced binary tree (AVL). Text keys (CTextString)
// compare as text code unit by code unit, any width; other keys with <.
// Entries stay where they are until erased. Not thread-safe.
#include "Core/CCheckedObject.h"
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

template <typename K>
struct CSortedMapOrder {
    static int compare(const K& a, const K& b) { return a < b ? -1 : (b < a ? 1 : 0); }
};

template <>
struct CSortedMapOrder<CTextString> {
    static int compare(const CTextString& a, const CTextString& b) { return a.compare(b); }
};

template <typename K, typename V, typename Order = CSortedMapOrder<K>>
class CSortedMap : public CCheckedObject {
public:
    struct Entry : CCheckedObject {
        K key;
        V value;
        Entry* left = nullptr;
        Entry* right = nullptr;
        int height = 1;
        Entry(const K& k) : key(k), value() {}
    };

    CSortedMap() = default;
    CSortedMap(const CSortedMap&) = delete;
    CSortedMap& operator=(const CSortedMap&) = delete;
    ~CSortedMap() { clear(); }

    std::uint32_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }

    Entry* find(const K& key) const
    {
        Entry* node = mRoot;
        while (node) {
            const int c = Order::compare(key, node->key);
            if (c == 0)
                return node;
            node = c < 0 ? node->left : node->right;
        }
        return nullptr;
    }

    /// The entry of key, inserted with a default value when absent. One
    /// walk down: an absent key's place is where its search ended, and the
    /// links walked are rebalanced on the way back up, as far as a subtree
    /// changes.
    Entry* obtain(const K& key)
    {
        // An AVL tree of 2^32 entries is at most 46 levels high.
        Entry** path[kMaxHeight];
        int depth = 0;
        Entry** link = &mRoot;
        while (Entry* node = *link) {
            const int c = Order::compare(key, node->key);
            if (c == 0)
                return node;
            path[depth++] = link;
            link = c < 0 ? &node->left : &node->right;
        }
        Entry* created = new Entry(key);
        *link = created;
        ++mCount;
        // Up from the new leaf's parent; once a subtree keeps its root and
        // its height, every balance above it changes nothing.
        while (depth > 0) {
            Entry** up = path[--depth];
            Entry* before = *up;
            const int height = before->height;
            Entry* after = balance(before);
            *up = after;
            if (after == before && after->height == height)
                break;
        }
        return created;
    }

    /// obtain for keys that mostly arrive in ascending order (a record read
    /// back in the order it was saved): a key above every key held costs one
    /// comparison and goes down the right edge, where obtain's search and
    /// insertion would have gone; any other key takes obtain's path. The
    /// tree is the one obtain builds.
    Entry* obtainAscending(const K& key)
    {
        Entry* last = mRoot;
        while (last && last->right)
            last = last->right;
        if (last && Order::compare(key, last->key) <= 0)
            return obtain(key);
        Entry* created = new Entry(key);
        mRoot = insertRightmost(mRoot, created);
        ++mCount;
        return created;
    }

    /// Calls f(entry) for every entry in ascending key order, without a key
    /// comparison (first and next search from the root for each step). f
    /// must not insert or erase.
    template <typename F>
    void forEachEntry(F&& f) const
    {
        visit(mRoot, f);
    }

    /// Replaces the entries by copies of other's, in other's tree shape (no
    /// key comparison); copy(value) gives each new entry's value.
    template <typename F>
    void assignCopy(const CSortedMap& other, F&& copy)
    {
        if (&other == this)
            return;
        clear();
        mRoot = cloneTree(other.mRoot, copy);
        mCount = other.mCount;
    }

    void erase(Entry* entry)
    {
        if (entry)
            erase(entry->key);
    }

    bool erase(const K& key)
    {
        Entry* removed = nullptr;
        mRoot = remove(mRoot, key, removed);
        if (!removed)
            return false;
        delete removed;
        --mCount;
        return true;
    }

    /// The entry with the smallest key, null when empty.
    Entry* first() const
    {
        Entry* node = mRoot;
        while (node && node->left)
            node = node->left;
        return node;
    }

    /// The entry after the given one in ascending key order, null at the end.
    Entry* next(const Entry* entry) const
    {
        Entry* best = nullptr;
        Entry* node = mRoot;
        while (node) {
            if (Order::compare(entry->key, node->key) < 0) {
                best = node;
                node = node->left;
            } else {
                node = node->right;
            }
        }
        return best;
    }

    void clear()
    {
        destroy(mRoot);
        mRoot = nullptr;
        mCount = 0;
    }

    /// Height of the tree (tests of the balance).
    int height() const { return h(mRoot); }

private:
    static constexpr int kMaxHeight = 48;

    static int h(const Entry* n) { return n ? n->height : 0; }
    static void update(Entry* n) { n->height = 1 + (h(n->left) > h(n->right) ? h(n->left) : h(n->right)); }

    static Entry* rotateRight(Entry* n)
    {
        Entry* l = n->left;
        n->left = l->right;
        l->right = n;
        update(n);
        update(l);
        return l;
    }

    static Entry* rotateLeft(Entry* n)
    {
        Entry* r = n->right;
        n->right = r->left;
        r->left = n;
        update(n);
        update(r);
        return r;
    }

    static Entry* balance(Entry* n)
    {
        update(n);
        const int b = h(n->left) - h(n->right);
        if (b > 1) {
            if (h(n->left->left) < h(n->left->right))
                n->left = rotateLeft(n->left);
            return rotateRight(n);
        }
        if (b < -1) {
            if (h(n->right->right) < h(n->right->left))
                n->right = rotateRight(n->right);
            return rotateLeft(n);
        }
        return n;
    }

    static Entry* insertRightmost(Entry* node, Entry* created)
    {
        if (!node)
            return created;
        node->right = insertRightmost(node->right, created);
        return balance(node);
    }

    template <typename F>
    static void visit(Entry* node, F& f)
    {
        while (node) {
            visit(node->left, f);
            f(*node);
            node = node->right;
        }
    }

    template <typename F>
    static Entry* cloneTree(const Entry* node, F& copy)
    {
        if (!node)
            return nullptr;
        Entry* created = new Entry(node->key);
        created->value = copy(node->value);
        created->height = node->height;
        created->left = cloneTree(node->left, copy);
        created->right = cloneTree(node->right, copy);
        return created;
    }

    static Entry* removeMin(Entry* node, Entry*& min)
    {
        if (!node->left) {
            min = node;
            return node->right;
        }
        node->left = removeMin(node->left, min);
        return balance(node);
    }

    static Entry* remove(Entry* node, const K& key, Entry*& removed)
    {
        if (!node)
            return nullptr;
        const int c = Order::compare(key, node->key);
        if (c < 0) {
            node->left = remove(node->left, key, removed);
        } else if (c > 0) {
            node->right = remove(node->right, key, removed);
        } else {
            removed = node;
            if (!node->right)
                return node->left;
            Entry* min = nullptr;
            Entry* rest = removeMin(node->right, min);
            min->right = rest;
            min->left = node->left;
            return balance(min);
        }
        return balance(node);
    }

    static void destroy(Entry* node)
    {
        while (node) {
            destroy(node->right);
            Entry* left = node->left;
            delete node;
            node = left;
        }
    }

    Entry* mRoot = nullptr;
    std::uint32_t mCount = 0;
};

} // namespace nrv
