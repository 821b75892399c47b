/*
 * Tests View geometry and behaviour: how frame follows center, bounds, transform and anchor point,
 * and hit testing and conversion through transforms and bounds origins. It also covers subview
 * ordering and reparenting, tag lookup, layout and move hooks, autoresizing, ViewTree inspection,
 * and drawn corners and shadows. tagged() and tagsOf() let subview order and hit results be
 * checked by tag.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewTree.h"

using namespace ui;

namespace {

// Counts layout passes and moves to a superview, so tests can see when each hook runs.
class RecordingView : public View {
  public:
    using View::View;
    void layoutSubviews() override { ++layouts; }
    void didMoveToSuperview() override { ++moves; }
    int layouts = 0;
    int moves = 0;
};

// Tags in subviews() order, back to front; the last one is on top, as the hit tests show.
std::vector<int> tagsOf(const View& v) {
    std::vector<int> tags;
    for (auto& s : v.subviews()) tags.push_back(s->tag());
    return tags;
}

std::shared_ptr<View> tagged(int tag, Rect frame = {}) {
    auto v = std::make_shared<View>(frame);
    v->setTag(tag);
    return v;
}

}  // namespace

using ViewTest = UiTest;

TEST_F(ViewTest, FrameFollowsCenterBoundsTransformAndAnchor) {
    View v(Rect(10, 20, 100, 50));
    // center is the middle of the frame, (10 + 50, 20 + 25), and bounds start at zero with the
    // frame's size.
    EXPECT_EQ(v.center(), (Point{60, 45}));
    EXPECT_EQ(v.bounds(), Rect(0, 0, 100, 50));

    v.setTransform(AffineTransform::makeScale(2, 2));
    // A scale of 2 about the center gives 200 × 100 around (60, 45), so x = 60 − 100 = −40 and y =
    // 45 − 50 = −5.
    EXPECT_EQ(v.frame(), Rect(-40, -5, 200, 100));
    // A frame set under a scale keeps the scale and sizes the bounds to match.
    v.setFrame(Rect(0, 0, 100, 100));
    // The 100 × 100 frame divided by the scale of 2 gives 50 × 50 bounds, centred at (50, 50).
    EXPECT_EQ(v.bounds().size, (Size{50, 50}));
    EXPECT_EQ(v.center(), (Point{50, 50}));

    View row(Rect(0, 0, 768, 262));
    row.setAnchorPoint({0, 0});
    row.setFrame(Rect(0, 272, 768, 262));
    // With anchor (0, 0), the center is where the top-left corner sits, not the middle.
    EXPECT_EQ(row.center(), (Point{0, 272}));
    EXPECT_EQ(row.frame(), Rect(0, 272, 768, 262));
}

TEST_F(ViewTest, HitTestingSkipsHiddenTransparentAndNonInteractiveViews) {
    auto root = std::make_shared<View>(Rect(0, 0, 300, 300));
    auto back = tagged(1, Rect(0, 0, 100, 100));
    auto front = tagged(2, Rect(0, 0, 100, 100));
    root->addSubview(back);
    root->addSubview(front);
    window->addSubview(root);

    struct Case {
        const char* what;
        std::function<void()> change;
        int expectedTag;
    };
    // An alpha of 0.005 counts as invisible and 0.02 as visible. A parent that takes no touches
    // removes its whole subtree from hit testing, leaving the window itself as the hit.
    const Case cases[] = {
        {"front view on top", [] {}, 2},
        {"hidden", [&] { front->setHidden(true); }, 1},
        {"nearly transparent", [&] { front->setAlpha(0.005); }, 1},
        {"alpha just visible", [&] { front->setAlpha(0.02); }, 2},
        {"no touches", [&] { front->setUserInteractionEnabled(false); }, 1},
        {"parent takes no touches", [&] { root->setUserInteractionEnabled(false); }, -1},
    };
    for (const auto& c : cases) {
        // Each case starts from the same state, because the cases change front and root in turn.
        front->setHidden(false);
        front->setAlpha(1);
        front->setUserInteractionEnabled(true);
        root->setUserInteractionEnabled(true);
        c.change();
        View* hit = window->hitTest({50, 50});
        if (c.expectedTag < 0) {
            EXPECT_EQ(hit, window.get()) << c.what;
        } else {
            ASSERT_NE(hit, nullptr) << c.what;
            EXPECT_EQ(hit->tag(), c.expectedTag) << c.what;
        }
    }
    root->setUserInteractionEnabled(true);
    // A subview that sticks out of its parent is not hit outside the parent.
    auto outside = tagged(3, Rect(250, 250, 100, 100));
    root->addSubview(outside);
    // (320, 320) is inside the new subview but outside root's 300 × 300, so only the window is hit
    // there.
    EXPECT_EQ(window->hitTest({320, 320}), window.get());
    EXPECT_EQ(window->hitTest({280, 280})->tag(), 3);
}

TEST_F(ViewTest, HitTestingAndConversionGoThroughTransforms) {
    auto parent = std::make_shared<View>(Rect(100, 100, 200, 200));
    auto child = tagged(7, Rect(0, 0, 50, 50));
    parent->addSubview(child);
    window->addSubview(parent);
    // Scaled by 2 about the parent's centre (200, 200): its (0,0) lands at (0,0).
    parent->setTransform(AffineTransform::makeScale(2, 2));
    EXPECT_EQ(child->convertPointTo({10, 10}, nullptr), (Point{20, 20}));
    EXPECT_EQ(child->convertPointFrom({20, 20}, nullptr), (Point{10, 10}));
    EXPECT_EQ(window->hitTest({90, 90})->tag(), 7);
    EXPECT_EQ(window->hitTest({110, 110}), parent.get());

    // A vertical flip mirrors the child to the bottom of the parent.
    parent->setTransform(AffineTransform::makeScale(1, -1));
    // About the centre (200, 200), with bounds centre (100, 100): x = 200 + (10 − 100) = 110 and y
    // = 200 − (10 − 100) = 290.
    EXPECT_EQ(child->convertPointTo({10, 10}, nullptr), (Point{110, 290}));
    EXPECT_EQ(window->hitTest({110, 290})->tag(), 7);
    EXPECT_EQ(window->hitTest({110, 110}), parent.get());

    // Between siblings, through the common window.
    auto other = std::make_shared<View>(Rect(300, 0, 10, 10));
    window->addSubview(other);
    // Under the flip, the child's rect covers window (100, 290)–(110, 300); seen from other at x =
    // 300, that is (−200, 290).
    EXPECT_EQ(child->convertRectTo(Rect(0, 0, 10, 10), other.get()), Rect(-200, 290, 10, 10));
    // Bounds origin shifts the content (a scrolled view).
    parent->setTransform(AffineTransform::identity());
    parent->setBounds(Rect(0, 40, 200, 200));
    // With bounds origin (0, 40), the child's (0, 0) lands at (100 + 0, 100 − 40).
    EXPECT_EQ(child->convertPointTo({0, 0}, nullptr), (Point{100, 60}));
}

TEST_F(ViewTest, SubviewOrderOperations) {
    auto root = std::make_shared<View>();
    auto a = tagged(1), b = tagged(2), c = tagged(3), d = tagged(4);
    root->addSubview(a);
    root->addSubview(b);
    // Index 0 is the back, so c goes behind a and b.
    root->insertSubview(c, 0);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{3, 1, 2}));
    root->insertSubviewAbove(d, c.get());
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{3, 4, 1, 2}));
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{4, 1, 2, 3}));
    root->sendSubviewToBack(b.get());
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{2, 4, 1, 3}));
    // c is already a subview, so it is moved, not added twice: the order becomes 2, 4, 1, then c
    // goes in before a.
    root->insertSubviewBelow(c, a.get());
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{2, 4, 3, 1}));
    // An index past the end appends (the reader puts its indicator at 100).
    root->insertSubview(b, 100);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{4, 3, 1, 2}));
    d->removeFromSuperview();
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(d->superview(), nullptr);
    // Moving a view to another parent takes it out of the first.
    auto other = std::make_shared<View>();
    other->addSubview(a);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{3, 2}));
    EXPECT_EQ(a->superview(), other.get());
    // A view cannot become its own ancestor's child.
    a->addSubview(other);
    EXPECT_EQ(other->superview(), nullptr);
}

TEST_F(ViewTest, TagsHooksAndLayout) {
    auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<RecordingView>(Rect(0, 0, 10, 10));
    child->addSubview(tagged(42));
    root->addSubview(child);
    // The search reaches grandchildren, since 42 sits under child rather than root; a tag nobody
    // has gives null.
    EXPECT_EQ(root->viewWithTag(42)->tag(), 42);
    EXPECT_EQ(root->viewWithTag(43), nullptr);
    // Only the move into root counts; adding a subview to child does not move child.
    EXPECT_EQ(child->moves, 1);

    // A newly added view needs layout once; after that only a change of size asks for it again.
    root->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 1);
    root->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 1) << "no layout without a reason";
    child->setFrame(Rect(0, 0, 20, 10));
    root->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 2) << "a size change asks for layout";
    child->setFrame(Rect(5, 5, 20, 10));
    root->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 2) << "moving does not";

    // The superview link is cleared when the parent goes.
    auto orphan = std::make_shared<View>();
    {
        auto parent = std::make_shared<View>();
        parent->addSubview(orphan);
        EXPECT_EQ(orphan->superview(), parent.get());
    }
    EXPECT_EQ(orphan->superview(), nullptr);
}

TEST_F(ViewTest, AutoresizingFollowsTheSuperviewsSize) {
    struct Case {
        const char* what;
        unsigned mask;
        Rect expected;  // child of (100, 100, 200, 200) in 768 × 1024 turned to 1024 × 768
    };
    // Turning the root adds 256 to the width and takes 256 from the height. Flexible width gives
    // 200 + 256 = 456, flexible height 200 − 256 = −56 (not clamped), flexible left 100 + 256 =
    // 356 and flexible top 100 − 256 = −156, while flexible bottom lets the bottom margin absorb
    // the change. Left plus right splits 256 by margins of 100 and 468, so x moves by 256 × 100 /
    // 568.
    const Case cases[] = {
        {"none", AutoresizingNone, Rect(100, 100, 200, 200)},
        {"flexible width", FlexibleWidth, Rect(100, 100, 456, 200)},
        {"flexible height", FlexibleHeight, Rect(100, 100, 200, -56)},
        {"flexible left", FlexibleLeftMargin, Rect(356, 100, 200, 200)},
        {"flexible bottom", FlexibleBottomMargin, Rect(100, 100, 200, 200)},
        {"flexible top", FlexibleTopMargin, Rect(100, -156, 200, 200)},
        {"centred horizontally", FlexibleLeftMargin | FlexibleRightMargin,
         Rect(100 + 256 * 100.0 / 568, 100, 200, 200)},
        {"width and height", FlexibleWidth | FlexibleHeight, Rect(100, 100, 456, -56)},
    };
    for (const auto& c : cases) {
        auto root = std::make_shared<View>(Rect(0, 0, 768, 1024));
        auto child = std::make_shared<View>(Rect(100, 100, 200, 200));
        child->setAutoresizingMask(c.mask);
        root->addSubview(child);
        root->setFrame(Rect(0, 0, 1024, 768));
        const Rect f = child->frame();
        // Compared within 1e-9 because the centred case gives a fraction.
        EXPECT_NEAR(f.x(), c.expected.x(), 1e-9) << c.what;
        EXPECT_NEAR(f.y(), c.expected.y(), 1e-9) << c.what;
        EXPECT_NEAR(f.width(), c.expected.width(), 1e-9) << c.what;
        EXPECT_NEAR(f.height(), c.expected.height(), 1e-9) << c.what;
    }
    // Off for the parent: children stay.
    auto root = std::make_shared<View>(Rect(0, 0, 768, 1024));
    // With autoresizing off in the parent, the child's flexible width is ignored and it stays 768
    // wide.
    root->setAutoresizesSubviews(false);
    auto child = std::make_shared<View>(Rect(0, 0, 768, 10));
    child->setAutoresizingMask(FlexibleWidth);
    root->addSubview(child);
    root->setFrame(Rect(0, 0, 1024, 768));
    EXPECT_EQ(child->frame().width(), 768);
}

TEST_F(ViewTest, TreeInspection) {
    auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto label = std::make_shared<Label>(Rect(0, 0, 50, 20));
    label->setText("本地书架");
    label->setTag(5);
    root->addSubview(label);
    window->addSubview(root);
    // findByText finds the label by its text, and findAll finds it by type, anywhere under the
    // window.
    EXPECT_EQ(ViewTree::findByText(*window, "本地书架"), label.get());
    EXPECT_EQ(ViewTree::findAll<Label>(*window).size(), 1u);
    EXPECT_TRUE(ViewTree::isVisible(*label));
    root->setHidden(true);
    // isVisible looks at ancestors, so hiding root makes the label count as not visible.
    EXPECT_FALSE(ViewTree::isVisible(*label));
    // The dump names the class, shows the text in quotes and the tag as tag=5.
    const std::string dump = ViewTree::dump(*window);
    EXPECT_NE(dump.find("Label"), std::string::npos);
    EXPECT_NE(dump.find("\"本地书架\""), std::string::npos);
    EXPECT_NE(dump.find("tag=5"), std::string::npos);
}

// A white page with one 20 × 20 box at (20, 20), drawn and read back: the
// box's rounded corners leave the page showing, its shadow darkens the page
// beside it on the side of its offset only, and a clipping box casts none.
TEST(ViewLook, RoundedBackgroundsAndShadows) {
    struct Case {
        const char* what;
        Float cornerRadius;
        bool clips;
        std::optional<View::Shadow> shadow;
        // Points of the page and whether each is drawn darker than white.
        std::vector<std::pair<Point, bool>> darkened;
    };
    // A light grey shadow offset by (1, 1), with opacity 1 in the place where the last case puts
    // 0.
    const View::Shadow grey{Color::lightGray(), {1, 1}, 1, 3};
    // (20.5, 20.5) is in the box's corner: inside a square box, outside a radius-6 arc, as is
    // (39.5, 39.5). (41, 30) and (30, 41) sit just right of and below the box, where a (1, 1)
    // shadow falls; (18, 30) and (30, 18) are on the far sides, and (46, 30) is beyond the
    // shadow's reach.
    const Case cases[] = {
        {"square corners", 0, false, std::nullopt, {{{20.5, 20.5}, true}, {{41.5, 30}, false}}},
        {"rounded corners without clipping",
         6,
         false,
         std::nullopt,
         {{{20.5, 20.5}, false}, {{30, 30}, true}, {{39.5, 39.5}, false}}},
        {"a shadow below and right",
         0,
         false,
         grey,
         {{{41, 30}, true},
          {{30, 41}, true},
          {{18, 30}, false},
          {{30, 18}, false},
          {{46, 30}, false}}},
        {"no shadow from a clipping view", 0, true, grey, {{{41, 30}, false}, {{30, 41}, false}}},
        {"no shadow at opacity 0",
         0,
         false,
         View::Shadow{Color::black(), {1, 1}, 0, 3},
         {{{41, 30}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View page(Rect{0, 0, 60, 60});
        page.setBackgroundColor(Color::white());
        auto box = std::make_shared<View>(Rect{20, 20, 20, 20});
        box->setBackgroundColor(Color::fromRGB255(40, 60, 200));
        box->setCornerRadius(c.cornerRadius);
        box->setClipsToBounds(c.clips);
        if (c.shadow) box->setShadow(*c.shadow);
        page.addSubview(box);
        // Painted at scale 2, so a page point (x, y) is read from pixel (2x, 2y).
        graphics::Painter painter({60, 60}, 2);
        page.render(painter);
        auto image = painter.makeImage();
        for (const auto& [at, dark] : c.darkened) {
            const Color pixel =
                image->colorAt(static_cast<int>(at.x * 2), static_cast<int>(at.y * 2));
            // Darkened means a channel sum below 2.97, just under white's.
            EXPECT_EQ(pixel.r + pixel.g + pixel.b < 2.97, dark) << at.x << ", " << at.y;
        }
    }
}
