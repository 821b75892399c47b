// Editing of a table view: swipe to delete, the editing mode, and rows
// deleted or inserted with their animations.
#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/foundation/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/TableView.h"

namespace ui {

// A swipe acts only once it has ended, and never in editing mode. Swiping empty space or a row
// that cannot be edited hides any shown button. A delegate can veto by returning a style other
// than Delete. Swiping the row that is already confirming hides its button; any other row moves
// the button there.
void TableView::handleSwipe(GestureRecognizer& swipe) {
    if (swipe.state() != GestureState::Ended || editing_) return;
    auto path = indexPathForRowAtPoint(swipe.locationInView(this));
    auto ds = dataSource();
    if (!path || !ds || !ds->canEditRowAtIndexPath(*this, *path)) {
        showDeleteConfirmation(std::nullopt);
        return;
    }
    auto d = tableDelegate();
    if (d && d->editingStyleForRowAtIndexPath(*this, *path) != TableViewCellEditingStyle::Delete)
        return;
    showDeleteConfirmation(confirming_ == path ? std::nullopt : path);
}

// The old row's button is always cleared first. The delegate hears that editing ended only outside
// editing mode. A row that is off screen gets no button, and confirming_ then stays empty.
void TableView::showDeleteConfirmation(std::optional<IndexPath> path) {
    auto d = tableDelegate();
    if (confirming_) {
        const IndexPath old = *confirming_;
        confirming_.reset();
        if (auto cell = cellForRowAtIndexPath(old)) cell->setShowsDeleteConfirmation(false);
        if (d && !editing_) d->didEndEditingRowAtIndexPath(*this, old);
    }
    if (!path) return;
    auto cell = cellForRowAtIndexPath(*path);
    if (!cell) return;
    if (d && !editing_) d->willBeginEditingRowAtIndexPath(*this, *path);
    confirming_ = path;
    cell->setShowsDeleteConfirmation(
        true, d ? d->titleForDeleteConfirmationButton(*this, *path) : std::string("删除"));
}

// The button is hidden before the data source is asked, so if the commit calls
// deleteRowsAtIndexPaths, confirming_ is already clear.
void TableView::commitDelete(const IndexPath& path) {
    auto ds = dataSource();
    showDeleteConfirmation(std::nullopt);
    if (ds) ds->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, path);
}

// Only visible cells are updated here. Each one shows the editing control only if the data source
// says its row is editable.
void TableView::setEditing(bool editing, bool animated) {
    if (editing == editing_) return;
    showDeleteConfirmation(std::nullopt);
    editing_ = editing;
    auto ds = dataSource();
    for (auto& [path, cell] : visible_) {
        cell->setEditingControlShown(editing && ds && ds->canEditRowAtIndexPath(*this, path));
        cell->setEditing(editing, animated);
    }
}

// This compares the data source's new counts with the old counts plus the change. Example: section
// 0 had 5 rows and two deletes give change[0] = -2, so the data source must now report 3. Any
// mismatch, or a different number of sections, makes the caller reload.
bool TableView::countsMatch(const std::map<int, int>& change) {
    auto ds = dataSource();
    if (!ds || ds->numberOfSectionsInTableView(*this) != numberOfSections()) return false;
    for (int s = 0; s < numberOfSections(); ++s) {
        auto it = change.find(s);
        const int expected = numberOfRowsInSection(s) + (it == change.end() ? 0 : it->second);
        const int actual = ds->numberOfRowsInSection(*this, s);
        if (expected != actual) {
            foundation::logWarning(
                "ui: table view section %d should have %d rows after the update, "
                "its data source has %d; reloading",
                s, expected, actual);
            return false;
        }
    }
    return true;
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                       TableViewRowAnimation animation) {
    std::map<int, int> change;
    // A path listed twice is counted twice, so countsMatch fails and the table reloads.
    for (const auto& p : paths) change[p.section] -= 1;
    if (!loaded_ || !countsMatch(change)) {
        reloadData();
        return;
    }
    const std::set<IndexPath> gone(paths.begin(), paths.end());
    // A row moves up by the number of deleted rows above it in its own section. Deleting rows 1
    // and 3 moves row 4 to row 2.
    auto shifted = [&](IndexPath p) {
        const int before = static_cast<int>(std::count_if(gone.begin(), gone.end(), [&](auto& g) {
            return g.section == p.section && g.row < p.row;
        }));
        p.row -= before;
        return p;
    };
    if (selected_)
        selected_ = gone.count(*selected_) ? std::nullopt : std::optional(shifted(*selected_));
    confirming_.reset();
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    const Float width = bounds().width();
    // The completion uses this to tell whether the table still exists when the animation ends. If
    // it does not, the cell is only detached instead of going back to the pool.
    auto alive = std::weak_ptr<View>(weak_from_this());
    for (auto& entry : visible_) {
        // A named copy: the completion below captures it.
        const IndexPath& path = entry.first;
        std::shared_ptr<TableViewCell> cell = entry.second;
        if (!gone.count(path)) {
            moved[shifted(path)] = cell;
            continue;
        }
        cell->setShowsDeleteConfirmation(false);
        auto done = [this, alive, cell](bool) {
            if (alive.lock())
                recycle(cell);
            else
                cell->removeFromSuperview();
        };
        if (animation == TableViewRowAnimation::None) {
            done(true);
            continue;
        }
        // Sent to the back so the surviving rows, sliding into place, cover the leaving one.
        sendSubviewToBack(cell.get());
        Animator::animate(
            kRowAnimationDuration,
            [&] {
                const Rect f = cell->frame();
                switch (animation) {
                    case TableViewRowAnimation::Right:
                        cell->setFrame(f.offsetBy(width, 0));
                        break;
                    case TableViewRowAnimation::Left:
                        cell->setFrame(f.offsetBy(-width, 0));
                        break;
                    case TableViewRowAnimation::Top:
                    case TableViewRowAnimation::Bottom:
                    case TableViewRowAnimation::Middle:
                        cell->setFrame({f.x(), f.y(), f.width(), 0});
                        cell->setAlpha(0);
                        break;
                    default:
                        cell->setAlpha(0);
                        break;
                }
            },
            done);
    }
    // visible_ is cleared before measure because its keys still name old paths.
    // animateRowsAfterChange then stores the surviving cells under their new paths.
    visible_.clear();
    measure();
    animateRowsAfterChange(std::move(moved));
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths,
                                       TableViewRowAnimation animation) {
    std::map<int, int> change;
    for (const auto& p : paths) change[p.section] += 1;
    if (!loaded_ || !countsMatch(change)) {
        reloadData();
        return;
    }
    // The paths are sorted so each insertion pushes later rows in turn. Inserting rows 0 and 2
    // moves old row 1 to 2 (past 0) and then to 3 (past 2).
    std::vector<IndexPath> added(paths.begin(), paths.end());
    std::sort(added.begin(), added.end());
    auto shifted = [&](IndexPath p) {
        for (const auto& q : added) {
            if (q.section == p.section && q.row <= p.row) ++p.row;
        }
        return p;
    };
    if (selected_) selected_ = shifted(*selected_);
    confirming_.reset();
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    for (auto& [path, cell] : visible_) moved[shifted(path)] = cell;
    visible_.clear();
    measure();
    animateRowsAfterChange(std::move(moved));
    // Only new rows that now have cells on screen fade in, starting from an alpha of 0 set without
    // animation.
    if (animation == TableViewRowAnimation::None) return;
    for (const auto& p : added) {
        auto cell = cellForRowAtIndexPath(p);
        if (!cell) continue;
        Animator::performWithoutAnimation([&] { cell->setAlpha(0); });
        Animator::animate(kRowAnimationDuration, [&] { cell->setAlpha(1); });
    }
}

// The surviving cells slide to their new frames in one animation. tile then runs without
// animation, so cells for newly exposed rows appear in place at once instead of animating in.
void TableView::animateRowsAfterChange(std::map<IndexPath, std::shared_ptr<TableViewCell>> moved) {
    visible_ = std::move(moved);
    Animator::animate(kRowAnimationDuration, [&] {
        for (auto& [path, cell] : visible_) placeCell(*cell, path);
    });
    Animator::performWithoutAnimation([&] { tile(); });
}

}  // namespace ui
