// The preview window's view options: the second tool row, the page views, the thumbnail panel,
// the zoom of the page image and the keys that go with them.
#include "window/qvPrevFormExtras_p.h"

#include "engine/qvPrev_p.h"
#include "window/EnginePages_p.h"
#include "window/PageThumbnails_p.h"
#include "window/qvPrevForm.h"
#include "window/qvPrevFormGeometry_p.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>

#include <cmath>

namespace qv::prevform {

namespace {

// Builds the extra controls that the option set asks for and keeps them in step with the engine's
// page and the zoom. User input from the page field, thumbnails or page view goes through
// ShowPage, which moves the engine and has the window draw; PageShown then carries the engine's
// page number back into the controls. Zoom input ends in the page view if there is one, otherwise
// in SetImageZoom, and ZoomShown writes the result into the zoom box. Controls that were not asked
// for stay null, so the methods test for them.
constexpr int32_t kToolRowHeight = 30;
constexpr int32_t kThumbPanelWidth = 140;
// Divides engine widths into inches, which makes a page unit a tenth of a millimetre.
constexpr double kPageUnitsPerInch = 254;
constexpr int kZoomPercents[] = {50, 75, 100, 150, 200, 400};

// The panel gets a parent for placement but no owner, so the returned pointer is what frees it.
std::unique_ptr<TPanel> AlignedPanel(TWinControl& Parent, TAlign Align, const char* Name) {
    auto panel = std::make_unique<TPanel>(nullptr);
    panel->SetBevelOuter(bvNone);
    panel->SetParent(&Parent);
    panel->SetAlign(Align);
    panel->Widget()->setObjectName(QString::fromLatin1(Name));
    return panel;
}

// Precondition: the box's widget is a QAbstractScrollArea, as the cast result is dereferenced
// directly.
QAbstractScrollArea& ScrollArea(TScrollBox& Box) {
    return *qobject_cast<QAbstractScrollArea*>(Box.Widget());
}

}  // namespace

ViewExtras::ViewExtras(TqvPrevForm& Form, TqvPrevViewOptions Options)
    : FForm(Form), FOptions(Options) {
    // One row serves three options, so any of them is enough to build it.
    if (Options.Contains(voPageBox) || Options.Contains(voZoomBox) || Options.Contains(voExport))
        BuildToolRow();
    if (Options.Contains(voThumbnails)) BuildThumbnails();
    // Facing wins when both page views are asked for.
    if (Options.Contains(voFacing))
        BuildPageView(PageLayout::Facing);
    else if (Options.Contains(voContinuous))
        BuildPageView(PageLayout::Continuous);
    // Must follow BuildPageView: the arrow keys are bound only when FView is still null.
    BindKeys();
    if (Options.Contains(voToolTips))
        for (TSpeedButton* button : FForm.Buttons()) button->SetShowHint(true);
}

ViewExtras::~ViewExtras() {
    // The window's own view comes back if the options go.
    if (FView != nullptr) FForm.ScrollBox1->Show();
    // Mirrors the constructor, so hints are switched off only if these options switched them on.
    if (FOptions.Contains(voToolTips))
        for (TSpeedButton* button : FForm.Buttons()) button->SetShowHint(false);
}

void ViewExtras::BuildToolRow() {
    FToolRow = AlignedPanel(FForm, alTop, "ViewToolRow");
    FToolRow->SetHeight(kToolRowHeight);
    auto* row = new QHBoxLayout(FToolRow->Widget());  // owned by the panel's widget
    row->setContentsMargins(5, 2, 5, 2);
    if (FOptions.Contains(voPageBox)) {
        FPageBox = new QLineEdit(FToolRow->Widget());
        FPageBox->setObjectName(QStringLiteral("PageNumberBox"));
        FPageBox->setFixedWidth(60);
        FPageBox->setAlignment(Qt::AlignRight);
        FPageBox->setToolTip(QCoreApplication::translate("qvPrevForm", "頁番号を入力して Enter"));
        FPageCount = new QLabel(FToolRow->Widget());
        FPageCount->setObjectName(QStringLiteral("PageCountLabel"));
        // The box is also the connection's context object, so the connection ends when the box is
        // destroyed.
        QObject::connect(FPageBox, &QLineEdit::returnPressed, FPageBox,
                         [this] { ApplyPageText(); });
        row->addWidget(FPageBox);
        row->addWidget(FPageCount);
    }
    if (FOptions.Contains(voZoomBox)) {
        FZoomBox = new QComboBox(FToolRow->Widget());
        FZoomBox->setObjectName(QStringLiteral("ZoomBox"));
        FZoomBox->setEditable(true);
        // Without this, typed text would join the list as an entry with no item data, which
        // ApplyZoomEntry would read as 0.
        FZoomBox->setInsertPolicy(QComboBox::NoInsert);
        FZoomBox->setToolTip(QCoreApplication::translate("qvPrevForm", "表示倍率"));
        // The item data carries the meaning, not the translated text: a positive value is a
        // percentage, a negative one names a fit or the actual size.
        FZoomBox->addItem(QCoreApplication::translate("qvPrevForm", "全体"), kZoomFitPage);
        FZoomBox->addItem(QCoreApplication::translate("qvPrevForm", "頁幅"), kZoomFitWidth);
        for (const int percent : kZoomPercents)
            FZoomBox->addItem(QStringLiteral("%1 %").arg(percent), percent);
        FZoomBox->addItem(QCoreApplication::translate("qvPrevForm", "実寸"), kZoomActualSize);
        // QComboBox sends activated for a choice by the user, not for changes made in code, so
        // ZoomShown's text updates do not come back as zoom commands.
        QObject::connect(FZoomBox, &QComboBox::activated, FZoomBox,
                         [this](int index) { ApplyZoomEntry(index); });
        QObject::connect(FZoomBox->lineEdit(), &QLineEdit::returnPressed, FZoomBox,
                         [this] { ApplyZoomText(); });
        row->addWidget(FZoomBox);
    }
    if (FOptions.Contains(voExport)) {
        const std::tuple<const char*, QString, QString, void (ViewExtras::*)()> exports[] = {
            {"ExportPdfBtn", QCoreApplication::translate("qvPrevForm", "PDF 保存"),
             QCoreApplication::translate("qvPrevForm", "文書を PDF で保存"),
             &ViewExtras::ExportPdf},
            {"ExportPngBtn", QCoreApplication::translate("qvPrevForm", "PNG 保存"),
             QCoreApplication::translate("qvPrevForm", "現在の頁を PNG で保存"),
             &ViewExtras::ExportPagePng},
            {"ExportEmfBtn", QCoreApplication::translate("qvPrevForm", "EMF 保存"),
             QCoreApplication::translate("qvPrevForm", "現在の頁を EMF で保存"),
             &ViewExtras::ExportPageEmf},
        };
        for (const auto& [name, text, tip, run] : exports) {
            auto* button = new QToolButton(FToolRow->Widget());
            button->setObjectName(QString::fromLatin1(name));
            button->setText(text);
            button->setToolTip(tip);
            const auto command = run;  // a lambda may not capture a structured binding (clang 14)
            QObject::connect(button, &QToolButton::clicked, button,
                             [this, command] { (this->*command)(); });
            row->addWidget(button);
        }
    }
    row->addStretch();
}

void ViewExtras::BuildPageView(PageLayout Layout) {
    FViewPanel = AlignedPanel(*FForm.DisplayPanel, alClient, "PageViewPanel");
    auto* box = new QHBoxLayout(FViewPanel->Widget());  // owned by the panel's widget
    box->setContentsMargins(0, 0, 0, 0);
    // The view gets a callback instead of an engine pointer, because the window's engine can be
    // null or be replaced.
    FView = new PageView(EnginePages([this] { return FForm.qvPrev(); }), FViewPanel->Widget());
    FView->SetLayout(Layout);
    // Scrolling in the view moves the engine's page too, so the page field and thumbnails follow.
    FView->OnPageChanged = [this](int32_t page) { ShowPage(page); };
    FView->OnZoomChanged = [this](double) { ZoomShown(); };
    box->addWidget(FView);
    // The view takes the scroll box's place in the display panel; the destructor shows the box
    // again.
    FForm.ScrollBox1->Hide();
}

void ViewExtras::BuildThumbnails() {
    FThumbPanel = AlignedPanel(*FForm.DisplayPanel, alLeft, "ThumbnailPanel");
    FThumbPanel->SetWidth(kThumbPanelWidth);
    auto* box = new QHBoxLayout(FThumbPanel->Widget());  // owned by the panel's widget
    box->setContentsMargins(0, 0, 0, 0);
    FThumbnails =
        new PageThumbnails(EnginePages([this] { return FForm.qvPrev(); }), FThumbPanel->Widget());
    FThumbnails->setObjectName(QStringLiteral("Thumbnails"));
    FThumbnails->setToolTip(QCoreApplication::translate("qvPrevForm", "頁の一覧"));
    FThumbnails->OnPageClicked = [this](int32_t page) { ShowPage(page); };
    box->addWidget(FThumbnails);
}

void ViewExtras::BindKeys() {
    QWidget* window = FForm.Widget();
    const auto bind = [window](QKeySequence keys, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, window);  // owned by the window's widget
        // Limits the keys to times when the focus is in this window or one of its children.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, std::move(action));
    };
    // A key does what a click would do, and nothing while the button is hidden or disabled.
    const auto press = [](TSpeedButton* Button) {
        return [Button] {
            if (Button->Visible() && Button->Enabled()) Button->Click();
        };
    };
    if (FOptions.Contains(voZoomBox)) {
        // Ctrl and the equals key is bound as well because on many keyboards plus shares that key
        // and needs Shift.
        for (const QKeySequence& keys :
             {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)})
            bind(keys, press(FForm.ZoomUpBtn));
        bind(QKeySequence(Qt::CTRL | Qt::Key_Minus), press(FForm.ZoomDownBtn));
        bind(QKeySequence(Qt::CTRL | Qt::Key_0), press(FForm.PageWholeBtn));
    }
    // Wheel declines when there is a page view, so binding these keys then would swallow them
    // without effect.
    if (FOptions.Contains(voScrollPages) && FView == nullptr) {
        // Acts as one wheel notch down: WheelScroll(-120) is -24, so the bar moves 24 pixels on,
        // or the page turns at the lower end. The empty shift state keeps this out of the zoom
        // branch.
        bind(QKeySequence(Qt::Key_Down), [this] { Wheel({}, -120, {}); });
        bind(QKeySequence(Qt::Key_Up), [this] { Wheel({}, 120, {}); });
    }
    if (FOptions.Contains(voMnemonics)) {
        for (TSpeedButton* button : FForm.Buttons()) {
            // The key comes from the ampersand in the caption; a caption without one gives an
            // empty sequence and no binding.
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->Caption());
            if (!mnemonic.isEmpty()) bind(mnemonic, press(button));
        }
    }
    if (FOptions.Contains(voFullScreen)) {
        // The exclusive or flips the full-screen bit alone, so a maximized window is maximized
        // again afterwards.
        bind(QKeySequence(Qt::Key_F11),
             [window] { window->setWindowState(window->windowState() ^ Qt::WindowFullScreen); });
    }
}

void ViewExtras::ShowPage(int32_t Page) {
    TCustomqvPrev* engine = FForm.qvPrev();
    if (engine == nullptr || Page < 1 || Page > engine->PageCount()) return;
    // The view already displays this page, so refreshing the controls is enough. Without a view
    // the call goes on and draws the page again.
    if (Page == engine->PageNumber() && FView != nullptr) {
        PageShown();
        return;
    }
    // The number must be set first, since DrawMetaImage is given no page.
    engine->SetPageNumber(Page);
    FForm.DrawMetaImage();
}

void ViewExtras::DocumentChanged() {
    if (FView != nullptr) FView->DocumentChanged();
    if (FThumbnails != nullptr) FThumbnails->DocumentChanged();
}

void ViewExtras::PageShown() {
    const TCustomqvPrev* engine = FForm.qvPrev();
    if (engine == nullptr) return;
    const int32_t page = engine->PageNumber();
    if (FView != nullptr) FView->SetCurrentPage(page);
    if (FThumbnails != nullptr) FThumbnails->SetCurrentPage(page);
    if (FPageBox != nullptr) {
        // QLineEdit sends returnPressed only for input its validator accepts. With no validator a
        // wrong number still reaches ApplyPageText, which can then name the valid range.
        FPageBox->setValidator(nullptr);
        FPageBox->setText(QString::number(page));
        FPageCount->setText(QStringLiteral("/ %1").arg(engine->PageCount()));
    }
}

void ViewExtras::ApplyPageText() {
    const TCustomqvPrev* engine = FForm.qvPrev();
    if (engine == nullptr) return;
    bool number = false;
    // Empty or non-numeric text leaves the flag false and takes the message path below.
    const int32_t page = FPageBox->text().trimmed().toInt(&number);
    if (number && page >= 1 && page <= engine->PageCount()) {
        ShowPage(page);
        return;
    }
    // Not a page of this document: say so and keep the page shown.
    Application().MessageBox(
        QCoreApplication::translate("qvPrevForm", "頁番号は 1 から %1 までです．")
            .arg(engine->PageCount()),
        QCoreApplication::translate("qvPrevForm", "　頁の指定"), MB_ICONWARNING | MB_OK);
    // Puts the current page number back over the rejected text.
    PageShown();
}

// Size in logical screen pixels at zoom 1; needs an engine. A page 2100 units wide at 96 dpi is
// 8.27 inches or 794 pixels, and with a ratio of 1.414 it is 1122 high. The width is at least 1
// because ImageZoom divides by it.
QSize ViewExtras::UnitPageSize() const {
    const TCustomqvPrev* engine = FForm.qvPrev();
    const QWidget& screen = *FForm.Widget();
    const double inchesWide = engine->ViewWidth() / kPageUnitsPerInch;
    const int width = std::max(1, static_cast<int>(std::lround(inchesWide * screen.logicalDpiX())));
    return {width, static_cast<int>(width * engine->ViewPaperRatio())};
}

double ViewExtras::ImageZoom() const {
    return static_cast<double>(FForm.LaidOutBounds().width()) / UnitPageSize().width();
}

void ViewExtras::ZoomShown() {
    if (FZoomBox == nullptr || FForm.qvPrev() == nullptr) return;
    // With a page view the image is hidden, so its laid-out width says nothing about the zoom on
    // screen.
    const double zoom = FView != nullptr ? FView->Zoom() : ImageZoom();
    FZoomBox->setEditText(QStringLiteral("%1 %").arg(std::lround(zoom * 100)));
}

void ViewExtras::SetImageZoom(double Zoom, std::optional<QPoint> ClientPos) {
    TCustomqvPrev& engine = *FForm.qvPrev();
    QAbstractScrollArea& area = ScrollArea(*FForm.ScrollBox1);
    // Old bounds and scroll positions are read before the new layout changes them; the anchor
    // calculation below needs both.
    const QRect old = FForm.LaidOutBounds();
    const QPoint scrolled(area.horizontalScrollBar()->value(), area.verticalScrollBar()->value());
    // The zoom is clamped first, then the width is kept at kMinZoomWidth or more, so a small page
    // may end up larger than the zoom asked for.
    const int width = std::max(kMinZoomWidth,
                               static_cast<int>(std::lround(UnitPageSize().width() *
                                                            std::clamp(Zoom, kMinZoom, kMaxZoom))));
    engine.SetZoomType(ztOther);
    FForm.ShowScrollBars(true);
    FForm.SetImageBounds(
        QRect(kFitMargin, kFitMargin, width, static_cast<int>(width * engine.ViewPaperRatio())));
    FForm.AdjustShapes();
    // Lets pending layout events run before the bars are set. QScrollBar clamps a value to its
    // range, so the ranges must already fit the new image.
    Application().ProcessMessages();
    const QPoint anchor = ClientPos.value_or(QPoint(0, 0));
    // Finds the image point under the anchor, scales it and scrolls it back there. With the anchor
    // at x 200, no scrolling and the image at 15, the point is 185; at double width it is 370, so
    // the bar goes to 370 + 15 - 200 = 185.
    const QPoint inImage = anchor + scrolled - old.topLeft();
    const double scale = static_cast<double>(width) / std::max(1, old.width());
    const QPoint wanted = QPoint(kFitMargin, kFitMargin) +
                          QPoint(static_cast<int>(std::lround(inImage.x() * scale)),
                                 static_cast<int>(std::lround(inImage.y() * scale))) -
                          anchor;
    // With no anchor given, the image starts at its top left corner.
    area.horizontalScrollBar()->setValue(ClientPos ? wanted.x() : 0);
    area.verticalScrollBar()->setValue(ClientPos ? wanted.y() : 0);
}

void ViewExtras::SetZoom(double Zoom) {
    if (FView != nullptr)
        FView->SetZoom(Zoom);
    else
        SetImageZoom(Zoom);
    ZoomShown();
}

void ViewExtras::ApplyZoomEntry(int Index) {
    const int entry = FZoomBox->itemData(Index).toInt();
    if (entry == kZoomFitPage) {
        FForm.PageWholeBtnClick(nullptr);
    } else if (entry == kZoomFitWidth) {
        FForm.PageWidthBtnClick(nullptr);
    } else if (entry == kZoomActualSize) {
        const QWidget& screen = *FForm.Widget();
        // Zoom 1 is based on the logical resolution, so the ratio corrects it to the physical one:
        // 120 physical over 96 logical dpi gives 1.25.
        SetZoom(screen.physicalDpiX() / static_cast<double>(screen.logicalDpiX()));
    } else {
        SetZoom(entry / 100.0);
    }
    // Choosing an entry leaves its text in the field; this replaces it with the resulting
    // percentage.
    ZoomShown();
}

void ViewExtras::ApplyZoomText() {
    QString text = FZoomBox->currentText().trimmed();
    text.remove(QLatin1Char('%'));
    bool number = false;
    const double percent = text.trimmed().toDouble(&number);
    // Values out of range are ignored rather than clamped, and the refresh below restores the zoom
    // in force.
    if (number && percent >= kMinZoom * 100 && percent <= kMaxZoom * 100) SetZoom(percent / 100);
    ZoomShown();
}

bool ViewExtras::Fit(TqvPrevZoomType Type) {
    if (FView == nullptr) return false;
    FForm.qvPrev()->SetZoomType(Type);
    // Any type other than ztPageWidth fits the whole page.
    if (Type == ztPageWidth)
        FView->FitWidth();
    else
        FView->FitWhole();
    ZoomShown();
    return true;
}

bool ViewExtras::ZoomStep(int32_t Direction) {
    if (FView == nullptr) return false;
    FForm.qvPrev()->SetZoomType(ztOther);
    // The two factors are reciprocal, so a step out undoes a step in unless a limit cuts one
    // short. A direction of 0 counts as out.
    FView->ZoomBy(Direction > 0 ? kZoomStep : 1 / kZoomStep);
    ZoomShown();
    return true;
}

bool ViewExtras::Wheel(TShiftState Shift, int32_t Delta, TPoint ScreenPos) {
    if (FView != nullptr || Delta == 0) return false;
    TCustomqvPrev& engine = *FForm.qvPrev();
    if (Shift.Contains(ssCtrl) && FOptions.Contains(voZoomBox)) {
        // The zoom is anchored in scroll-box client pixels, so the screen position is converted
        // first.
        const TPoint at = FForm.ScrollBox1->ScreenToClient(ScreenPos);
        SetImageZoom(ImageZoom() * (Delta > 0 ? kZoomStep : 1 / kZoomStep), QPoint(at.x, at.y));
        return true;
    }
    if (!FOptions.Contains(voScrollPages)) return false;
    QScrollBar& bar = *ScrollArea(*FForm.ScrollBox1).verticalScrollBar();
    const int32_t page = engine.PageNumber();
    // The page turns only when the bar already stands at its end. A page that fits without
    // scrolling has equal minimum and maximum, so each notch turns it.
    if (Delta < 0 && bar.value() >= bar.maximum() && page < engine.PageCount()) {
        FForm.NextPageBtnClick(nullptr);
        // Starts the next page at its top; going back, the prior page starts at its bottom, so
        // reading continues without a jump.
        bar.setValue(bar.minimum());
        return true;
    }
    if (Delta > 0 && bar.value() <= bar.minimum() && page > 1) {
        FForm.PriorPageBtnClick(nullptr);
        bar.setValue(bar.maximum());
        return true;
    }
    // A notch of 120 moves 24 pixels: value 100 becomes 76. On the first or last page the bar
    // clamps at its end, and the wheel still counts as handled.
    bar.setValue(bar.value() - WheelScroll(Delta));
    return true;
}

}  // namespace qv::prevform
