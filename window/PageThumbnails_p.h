#pragma once

// Private to the toolkit: not installed and not part of its API.
// A side list of small page pictures: one row per page, drawn when a row comes into view and
// kept in Qt's bounded pixmap cache, so a long document opens its list at once.

#include "window/PageView_p.h"

#include <QListView>

#include <memory>

namespace qv::prevform {

class PageThumbnails : public QListView {
  public:
    explicit PageThumbnails(PageSource Source, QWidget* Parent = nullptr);
    ~PageThumbnails() override;

    // Marks Page as the one shown, scrolling it into the list's view.
    void SetCurrentPage(int32_t Page);
    // The pages or the paper changed.
    void DocumentChanged();
    // Pages drawn so far.
    int RenderCount() const;

    // A click on a page's picture.
    std::function<void(int32_t Page)> OnPageClicked;

  private:
    class Model;
    std::unique_ptr<Model> FModel;
};

}  // namespace qv::prevform
