#pragma once
// What a collection view asks its data source and tells its delegate.

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

class ZTCollectionView;

class ZTCollectionViewDataSource {
  public:
    virtual ~ZTCollectionViewDataSource() = default;
    virtual std::uint32_t numberOfItemsInCollectionView(ZTCollectionView& collectionView) = 0;
    // A fresh view for the item; the collection view gives it its frame.
    virtual ui::ViewPtr collectionViewCellForItemAtIndex(ZTCollectionView& collectionView,
                                                         std::uint32_t index) = 0;
};

class ZTCollectionViewDelegate {
  public:
    virtual ~ZTCollectionViewDelegate() = default;
    virtual void collectionViewDidSelectItemAtIndex(ZTCollectionView& collectionView,
                                                    std::uint32_t index) {}
};
