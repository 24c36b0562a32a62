// The thumbnail list: a model with one row per page whose picture is drawn on request.
#include "window/PageThumbnails_p.h"

#include <QAbstractListModel>
#include <QPixmapCache>
#include <QTimer>

namespace qv::prevform {

namespace {

// In pixels; the height follows the paper, so 210 x 297 mm gives 100 x 141.
constexpr int kThumbWidth = 100;

}  // namespace

class PageThumbnails::Model : public QAbstractListModel {
  public:
    explicit Model(PageSource Source) : FSource(std::move(Source)) {}

    // A valid parent is itself a row, and rows have no children in this flat list.
    int rowCount(const QModelIndex& Parent) const override {
        return Parent.isValid() ? 0 : std::max<int32_t>(0, FSource.Count());
    }

    QVariant data(const QModelIndex& Index, int Role) const override {
        const int32_t page = Index.row() + 1;
        if (Role == Qt::DisplayRole) return QString::number(page);
        if (Role != Qt::DecorationRole) return {};
        // The generation keeps pictures of an earlier document out.
        const QString key = QStringLiteral("qv-thumb-%1-%2-%3")
                                .arg(reinterpret_cast<quintptr>(this))
                                .arg(FGeneration)
                                .arg(page);
        QPixmap picture;
        // QPixmapCache is shared by the whole application, so the key also holds the model's
        // address; a picture the cache has dropped is rendered again here.
        if (!QPixmapCache::find(key, &picture)) {
            if (FSource.Busy()) {
                // Asked again once the engine has finished its page.
                auto* self = const_cast<Model*>(this);
                // The model is the timer's context, so destroying it cancels the retry;
                // dataChanged makes the view ask for the picture again.
                QTimer::singleShot(kBusyRetryMs, self,
                                   [self, Index] { emit self->dataChanged(Index, Index); });
                return {};
            }
            ++FRenders;
            picture = QPixmap::fromImage(FSource.Render(page, ThumbSize()));
            QPixmapCache::insert(key, picture);
        }
        return picture;
    }

    QSize ThumbSize() const {
        const QSizeF mm = FSource.PaperMm();
        return {kThumbWidth, static_cast<int>(kThumbWidth * mm.height() / mm.width())};
    }

    void Reset() {
        beginResetModel();
        // The new generation must be set before endResetModel, after which the view asks for rows
        // again; pictures under the old keys are left for the cache to drop.
        ++FGeneration;
        endResetModel();
    }

    int Renders() const { return FRenders; }

  private:
    PageSource FSource;
    int FGeneration = 0;
    mutable int FRenders = 0;
};

PageThumbnails::PageThumbnails(PageSource Source, QWidget* Parent)
    : QListView(Parent), FModel(std::make_unique<Model>(std::move(Source))) {
    setModel(FModel.get());
    setViewMode(QListView::IconMode);
    // Icon mode by itself flows left to right, wraps and lets items be moved, so these settings
    // override it.
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setIconSize(FModel->ThumbSize());
    setSpacing(6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (OnPageClicked) OnPageClicked(index.row() + 1);
    });
}

// The view does not own its model, and FModel is destroyed before the QListView base, so the view
// lets go of it first.
PageThumbnails::~PageThumbnails() { setModel(nullptr); }

void PageThumbnails::SetCurrentPage(int32_t Page) {
    const QModelIndex index = FModel->index(Page - 1, 0);
    // A page outside the document gives an invalid index and leaves the selection alone.
    if (!index.isValid() || index == currentIndex()) return;
    setCurrentIndex(index);
    scrollTo(index);
}

void PageThumbnails::DocumentChanged() {
    FModel->Reset();
    setIconSize(FModel->ThumbSize());
}

int PageThumbnails::RenderCount() const { return FModel->Renders(); }

}  // namespace qv::prevform
