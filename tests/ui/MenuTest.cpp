// Menus: pop-up at a screen point with clickable items, access keys, main-menu merging.

#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Builds small menus through Item and compares what the items report with what the Qt widgets made
// from them show. Each item is owned by the form passed as owner but listed under the parent it is
// added to, so the tests hold references and free no item themselves. The access-key checks read
// ShownCaption and the action's text, while the merge check goes through Captions, which reads the
// plain Caption in shown order.
TMenuItem& Item(TComponent& owner, TMenuItem& parent, const QString& caption, int group = 0) {
    auto* item = new TMenuItem(&owner);
    item->SetCaption(caption);
    item->SetGroupIndex(group);
    parent.Add(item);
    return *item;
}

TEST(Menu, PopupOpensAtThePointAndAClickFiresTheItem) {
    TForm form(nullptr);
    auto& menu = *new TPopupMenu(&form);
    menu.SetAutoHotkeys(maManual);
    TMenuItem& copy = Item(form, menu.Items(), "現在の頁をコピー");
    TMenuItem& screen = Item(form, menu.Items(), "画面をコピー");
    Item(form, menu.Items(), "キャンセル");
    int clicks = 0;
    // Adds 1 only when the sender is the copy item itself, so a click reported for another item
    // leaves the count at 0.
    copy.OnClick = [&](TComponent* s) { clicks += s == &copy; };
    screen.SetEnabled(false);
    form.Show();
    menu.Popup(120, 80);
    QMenu* shown = menu.PopupWidget();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pos(), QPoint(120, 80));
    ASSERT_EQ(shown->actions().size(), 3);
    EXPECT_FALSE(shown->actions()[1]->isEnabled());
    // The action's rectangle is in the menu's own coordinates, so its centre hits the item
    // wherever the menu stands on the screen.
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(copy.Action()).center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(menu.PopupWidget(), nullptr);
}

TEST(Menu, AccessKeysAreAssignedOnlyWhenAutomatic) {
    TForm form(nullptr);
    auto& menu = *new TPopupMenu(&form);
    TMenuItem& a = Item(form, menu.Items(), "Copy");
    TMenuItem& b = Item(form, menu.Items(), "Close");
    TMenuItem& c = Item(form, menu.Items(), "&Print");
    // Copy takes C, so Close falls back to its second letter, l; Print already marks its P and is
    // left alone.
    EXPECT_EQ(a.ShownCaption(), "&Copy");
    EXPECT_EQ(b.ShownCaption(), "C&lose");
    EXPECT_EQ(c.ShownCaption(), "&Print");
    // Going manual takes the assigned keys back, from the shown caption as well as from the
    // action's text.
    menu.SetAutoHotkeys(maManual);
    EXPECT_EQ(a.ShownCaption(), "Copy");
    EXPECT_EQ(b.Action()->text(), "Close");
}

// Keys are worked out in one pass over the siblings: a menu of a few hundred items is built
// and shown at once, each item with the first letter no earlier sibling took.
TEST(Menu, AccessKeysOfALargeMenu) {
    TForm form(nullptr);
    auto& menu = *new TPopupMenu(&form);
    std::vector<TMenuItem*> items;
    for (int i = 0; i < 300; ++i) items.push_back(&Item(form, menu.Items(), "Entry"));
    items[1]->SetCaption("&Next");
    // Entry offers five letters: item 0 takes E and item 1 owns N, so items 2, 3 and 4 get t, r
    // and y, and item 5 finds none left and stays unmarked.
    const QStringList expected{"&Entry", "&Next", "En&try", "Ent&ry", "Entr&y", "Entry"};
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(items[static_cast<size_t>(i)]->ShownCaption(), expected[i]) << i;
        EXPECT_EQ(items[static_cast<size_t>(i)]->Action()->text(), expected[i]) << i;
    }
    EXPECT_EQ(items.back()->Action()->text(), "Entry");
}

std::vector<QString> Captions(const std::vector<TMenuItem*>& items) {
    std::vector<QString> c;
    for (const TMenuItem* i : items) c.push_back(i->Caption());
    return c;
}

TEST(Menu, MergeReplacesEqualGroupsAndUnmergeRestores) {
    TForm owner(nullptr);
    auto& main = *new TMainMenu(&owner);
    main.SetAutoHotkeys(maManual);
    Item(owner, main.Items(), "File", 0);
    Item(owner, main.Items(), "Window", 9);
    TForm hosted(nullptr);
    auto& other = *new TMainMenu(&hosted);
    other.SetAutoHotkeys(maManual);
    Item(hosted, other.Items(), "Page", 0);
    Item(hosted, other.Items(), "View", 1);
    owner.SetClientSize(300, 200);
    owner.SetMenu(&main);
    EXPECT_EQ(owner.ClientHeight(), 200);  // the bar sits above the client area
    EXPECT_GT(owner.MenuBarHeight(), 0);

    main.Merge(&other);
    // Page replaces File because both are in group 0; View, group 1, has no counterpart and goes
    // in before Window, group 9.
    EXPECT_EQ(Captions(main.ShownItems()), (std::vector<QString>{"Page", "View", "Window"}));
    ASSERT_EQ(main.MenuBar()->actions().size(), 3);
    EXPECT_EQ(main.MenuBar()->actions()[0]->text(), "Page");
    main.Unmerge(&other);
    EXPECT_EQ(Captions(main.ShownItems()), (std::vector<QString>{"File", "Window"}));
    main.Merge(&other);
    delete &other;  // a merged menu that goes away leaves the menu as it was
    EXPECT_EQ(Captions(main.ShownItems()), (std::vector<QString>{"File", "Window"}));
    owner.SetMenu(nullptr);
    EXPECT_EQ(owner.MenuBarHeight(), 0);
    EXPECT_EQ(owner.ClientHeight(), 200);
}

}  // namespace
}  // namespace qv
