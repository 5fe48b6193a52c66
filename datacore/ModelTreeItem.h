#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Children of one tree item. Every item is its own heap object, so its
// address stays valid while it stays in its list: model indexes carry it.
template <typename Item> class ModelTreeItemList {
public:
    ModelTreeItemList() = default;
    ModelTreeItemList(ModelTreeItemList&&) noexcept = default;
    ModelTreeItemList& operator=(ModelTreeItemList&&) noexcept = default;
    // Copies deeply; the owner fixes the parent pointers of the copies.
    ModelTreeItemList(const ModelTreeItemList& other)
    {
        m_items.reserve(other.m_items.size());
        for (const auto& item : other.m_items)
            m_items.push_back(std::make_unique<Item>(*item));
    }
    ModelTreeItemList& operator=(const ModelTreeItemList& other)
    {
        if (this != &other)
            *this = ModelTreeItemList(other);
        return *this;
    }

    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    Item& operator[](int row) { return *m_items[std::size_t(row)]; }
    const Item& operator[](int row) const { return *m_items[std::size_t(row)]; }
    Item& append(Item item)
    {
        m_items.push_back(std::make_unique<Item>(std::move(item)));
        return *m_items.back();
    }
    void removeAt(int row) { m_items.erase(m_items.begin() + row); }
    void clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<Item>> m_items;
};

// One row of a device tree; info is the tree's own row record.
template <typename T> struct MODEL_TREE_ITEM {
    std::int32_t row = 0;
    std::int32_t level = 0;
    std::int16_t hovered = 0; // written by delegates only
    MODEL_TREE_ITEM* parent = nullptr;
    T info {};
    ModelTreeItemList<MODEL_TREE_ITEM> children;

    MODEL_TREE_ITEM() = default;
    MODEL_TREE_ITEM(const MODEL_TREE_ITEM& other)
        : row(other.row)
        , level(other.level)
        , hovered(other.hovered)
        , parent(other.parent)
        , info(other.info)
        , children(other.children)
    {
        adoptChildren();
    }
    MODEL_TREE_ITEM(MODEL_TREE_ITEM&& other)
    noexcept
        : row(other.row)
        , level(other.level)
        , hovered(other.hovered)
        , parent(other.parent)
        , info(std::move(other.info))
        , children(std::move(other.children))
    {
        adoptChildren();
    }
    MODEL_TREE_ITEM& operator=(MODEL_TREE_ITEM other)
    {
        row = other.row;
        level = other.level;
        hovered = other.hovered;
        parent = other.parent;
        info = std::move(other.info);
        children = std::move(other.children);
        adoptChildren();
        return *this;
    }

private:
    void adoptChildren()
    {
        for (int i = 0; i < children.size(); ++i)
            children[i].parent = this;
    }
};
