#pragma once

// The print-preview engine: report code draws pages through it in units of 0.1 mm; it records
// them (or asks for them on demand), shows them in a preview window and prints them.

#include "engine/JapaneseComposition.h"
#include "engine/Ruby.h"
#include "engine/TextUtils.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/FormTypes.h"
#include "platform/core/Strings.h"
#include "platform/graphics/dc/Canvas.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QColor;
class QFont;
class QMarginsF;
class QPageSize;

namespace qv {

class TBitmap;
class TCustomqvPrev;
class TFiler;
class TIcon;
class TMetafile;
class TReader;
class TStream;
class TWriter;
class TqvPrevForm;
class TqvSetPrinter;
struct TCustomqvPrevState;

/// How the preview window fits the page.
enum TqvPrevZoomType : uint8_t {
    ztWholePage,  ///< the whole page in the window
    ztPageWidth,  ///< the page's width across the window
    ztOther       ///< a free zoom factor
};
/// Where the pages come from.
enum TqvPrevDrawType : uint8_t {
    dtCont,  ///< recorded between BeginDoc and EndDoc
    dtStat,  ///< drawn on demand by ProcName
    dtNone   ///< not set up yet
};
/// One tool button of the preview window each.
enum TqvPrevBtnOption : uint8_t {
    boPrintBtn,       ///< print through the print dialog
    boPrinterSetBtn,  ///< printer set-up dialog
    boFirstPageBtn,   ///< first page
    boPriorPageBtn,   ///< previous page
    boNextPageBtn,    ///< next page
    boLastPageBtn,    ///< last page
    boZoomDownBtn,    ///< zoom out one step
    boZoomUpBtn,      ///< zoom in one step
    boPageWholeBtn,   ///< fit the whole page
    boPageWidthBtn,   ///< fit the page width
    boHelpBtn,        ///< help
    boInfoBtn,        ///< about
    boCloseBtn        ///< close the window
};
/// How the preview window is placed when it is set up.
enum TqvPrevFormWindowState : uint8_t {
    fwNormal,     ///< at FormLeft, FormTop with FormWidth x FormHeight
    fwMaximized,  ///< maximised
    fwMinimized,  ///< minimised
    fwWorkArea,   ///< covering the desktop's work area
    fwFullScreen  ///< covering the whole screen
};

/// Set of TqvPrevBtnOption: which tool buttons the window shows (streamed in 16 bits, bit n =
/// member n).
using TqvPrevBtnOptions = TSmallSet<TqvPrevBtnOption>;

/// Additions to the preview window beyond its classic tool bar and view; none by default.
enum TqvPrevViewOption : uint8_t {
    voPageBox,      ///< a page-number field (type a number, Enter) and the page count
    voZoomBox,      ///< a zoom box; Ctrl+wheel zooms about the pointer, Ctrl+=, Ctrl+- and Ctrl+0
    voScrollPages,  ///< the wheel and arrow keys go on to the next page past a page's end
    voContinuous,   ///< the pages one under another
    voFacing,       ///< two pages side by side, pair under pair (wins over voContinuous)
    voThumbnails,   ///< a side panel of page thumbnails
    voExport,       ///< buttons that save the document as PDF and the page as PNG or EMF
    voMnemonics,    ///< Alt and a caption's underlined letter press that button
    voFullScreen,   ///< F11 toggles full screen
    voToolTips      ///< every tool button shows its hint as a tooltip
};
/// Set of TqvPrevViewOption (streamed in 16 bits, bit n = member n).
using TqvPrevViewOptions = TSmallSet<TqvPrevViewOption>;

/// A font's character set (SHIFTJIS_CHARSET 128, DEFAULT_CHARSET 1, ...).
using TFontCharset = uint8_t;

/// The page-drawing callback of on-demand documents; it reads PageNumber() to know which page.
using TPrevProc = std::function<void()>;
/// A per-page notification: Sender fires it for page Page.
using TqvPrevPageEvent = TEvent<void(TComponent* Sender, int32_t Page)>;
/// Lets the application veto the window's print command: set CanPrint false to cancel.
using TqvPrintButtonEvent = TEvent<void(TComponent* Sender, bool& CanPrint)>;
/// Callback slot type of report starts (YPos in and out, page units); kept for stored forms.
using TStartDrawEvent = TEvent<void(TComponent* Sender, int32_t& YPos)>;
/// Callback slot type of headers, footers and report ends; kept for stored forms.
using THeaderDrawEvent = TEvent<void(TComponent* Sender, int32_t Page, int32_t YPos)>;

/// The plain callback type behind an event field, so that setters accept lambdas.
template <class E>
using HandlerOf = std::remove_cvref_t<decltype(std::declval<const E&>().Handler())>;

/// Mapping mode the engine uses for every surface.
inline constexpr int32_t kqvScaleMode = 8;  // MM_ANISOTROPIC
// Bounds of what report code may ask for: pages a document can hold, and the largest view,
// font height and print offset in page units (100 m).
inline constexpr int32_t kqvMaxPages = 1'000'000;
inline constexpr int32_t kqvMaxLength = 1'000'000;

/// The preview window driver: the window layer registers one, so that the engine can find,
/// create and drive preview windows without linking any widget code. Headless programs have
/// none; the window operations of the engine then show nothing. Every Form argument is a
/// preview window the driver made or recognised.
class IqvPrevFormDriver {
  public:
    /// @name Window operations
    /// Called by the engine only; each drives the window Form as its name says.
    ///@{
    virtual ~IqvPrevFormDriver() = default;

    virtual bool IsWindow(const TComponent* Component) const = 0;
    virtual bool IsPreviewForm(const TComponent* Component) const = 0;
    /// A new preview window owned by the engine (it frees itself when closed).
    virtual TComponent* CreatePreviewForm(TCustomqvPrev& Owner) = 0;
    /// Assigns the engine to the preview window's qvPrev property.
    virtual void BindPreviewForm(TComponent* Form, TCustomqvPrev* Prev) = 0;
    virtual bool Visible(const TComponent* Form) const = 0;
    virtual void Show(TComponent* Form) = 0;
    // A window whose show failed; drivers that cannot hide windows leave it.
    virtual void Hide(TComponent* /*Form*/) {}
    virtual void ShowModal(TComponent* Form) = 0;
    virtual void DrawMetaImage(TComponent* Form) = 0;
    virtual void CloseBtnClick(TComponent* Form) = 0;
    virtual void CloseWindow(TComponent* Form) = 0;
    virtual void PrintBtnClick(TComponent* Form, TComponent* Sender) = 0;
    virtual void SetImageVisible(TComponent* Form, bool Image, bool Shade) = 0;
    ///@}
};

/// Registers the engine classes with the component class registry (idempotent).
void RegisterqvPrevClasses();

/// Installs the window layer's driver (nullptr removes it); returns the previous one.
IqvPrevFormDriver* SetPrevFormDriver(IqvPrevFormDriver* Driver);
/// The installed window driver, or nullptr in a headless program.
IqvPrevFormDriver* PrevFormDriver();

/// The print-preview engine. Report code draws pages through it in page units of 0.1 mm (254 to
/// the inch) from the sheet's top-left corner; rectangles are given as (X1, X2, Y1, Y2): both X
/// values, then both Y values. The engine records pages (BeginDoc ... NewPage ... EndDoc) or
/// asks for them on demand (PageCount and ProcName), shows them in a preview window and prints
/// them on the printer of its printer-settings component.
///
/// Drawing state carries over: each page starts with the font, pen and brush the previous one
/// ended with. ZipOut leaves the pen red, TextRectFit and TextSpecial leave the brush clear,
/// TextRectJust leaves the background transparent. Drawing calls made while no page is open do
/// nothing. Errors of the platform (a missing picture file, a printer failure) reach the caller
/// as qv::Exception after the engine has closed what it opened; refusals of the engine's own
/// are shown in a message box.
class TCustomqvPrev : public TComponent {
    QV_COMPONENT(TCustomqvPrev, TComponent)
  public:
    /// The stored settings declared at this level: ImageDrag, ImageShade, FormColor.
    static TPropList DeclareProperties();

    /// Makes the engine with its internal printer-settings component "Default"; AOwner (may be
    /// null) frees it. Makes a QGuiApplication when the program has none.
    explicit TCustomqvPrev(TComponent* AOwner);
    /// Frees the pages, the internal printer-settings component and a window it created.
    ~TCustomqvPrev() override;

    TCustomqvPrev(const TCustomqvPrev&) = delete;
    TCustomqvPrev& operator=(const TCustomqvPrev&) = delete;

    /// @name Component model
    /// Streaming of DesignPaperValue and PrinterData, loading, and free notifications of a
    /// linked printer-settings component or window.
    ///@{
    void DefineProperties(TFiler& Filer) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    ///@}

    /// Starts recording: the paper is taken from the printer settings, old pages are dropped
    /// and page 1 opens.
    virtual void BeginDoc();
    /// Stores the open page and opens the next one, with the same font, pen and brush.
    virtual void NewPage();
    /// Stores the last page and sets PageCount. Without an open page it does nothing.
    virtual void EndDoc();
    /// True between BeginDoc and EndDoc, while pages are being recorded.
    bool Recording() const;
    /// Shows the pages in a modal preview window and returns when it closes.
    /// @throws EInvalidOperation when no preview window type is registered (link qv_window).
    virtual void ShowModal();
    /// Shows the pages in a preview window (found by FormName, bound through Form, or made for
    /// the occasion) and returns at once. On a printer whose name holds "ACROBAT" it prints.
    /// Linking qv_window registers the preview window; windows belong to the GUI thread.
    /// @throws EInvalidOperation when no preview window type is registered (link qv_window).
    virtual void Show();
    /// Prints pages PrintFromPage to PrintToPage (all when 0) as one job and puts the printer
    /// settings back afterwards.
    /// @throws EInvalidOperation while recording (before EndDoc): nothing is printed.
    /// @throws EPrinter when the job fails; the settings are put back first.
    virtual void Print();
    /// A hook for subclasses, called before a window shows the pages and by Print when no
    /// window is visible; here it does nothing and answers true. Callers ignore the answer.
    virtual bool PrepareDocument();
    /// Prints, as the window's print command does.
    virtual void ExecutePrint();
    /// Shows page Page in the open preview window; false when there is none, Page is out of
    /// range or the window is busy.
    virtual bool Display(int32_t Page);
    /// The picture of page Page as the preview shows it. The engine owns it and reuses it for
    /// the next call (copy it with TMetafile::Assign to keep it); null while a page is being
    /// recorded or when there is no such page.
    virtual TMetafile* GetMetaImage(int32_t Page);
    /// Closes the preview window.
    virtual void Close();

    /// Sets the designed paper size in page units (used when UseOriginPaperSize is set).
    void DesignedPaperSize(int32_t W, int32_t H);
    /// The designed paper size of a Qt page size, turned for landscape.
    /// @throws EInvalidArgument for an invalid page size.
    void DesignedPaperSize(const QPageSize& Size,
                           QPageLayout::Orientation Orientation = QPageLayout::Portrait);

    /// Rounds half away from zero, saturating at the 32-bit range (NaN gives 0).
    static int32_t Roundoff(double X);
    /// @name Drawing state
    /// Font, pen and brush of the current page; they carry over to the next page. FontSize is
    /// in points, FontHeight and PenWidth in page units; LineColor, LineStyle and LineWidth are
    /// other names of the pen's.
    ///@{
    void FontSize(double S);
    void FontHeight(int32_t V);
    void FontName(const QString& V);
    void FontColor(TColor V);
    void FontStyle(TFontStyles V);
    void FontCharset(TFontCharset V);
    void FontAssign(const TFont& V);
    void PenColor(TColor V);
    void LineColor(TColor V);
    void PenStyle(TPenStyle V);
    void LineStyle(TPenStyle V);
    void PenWidth(int32_t V);
    void LineWidth(int32_t V);
    void BrushColor(TColor V);
    void BrushStyle(TBrushStyle V);
    ///@}
    /// @name Drawing state in Qt types
    /// The colours as a QColor or Qt::GlobalColor (red, green and blue; alpha is ignored). Pass
    /// the QColor itself: QColor::rgb() carries an alpha byte that reads as a system colour.
    /// FontAssign(QFont) takes the family, the point size and bold, italic, underline and
    /// strike-out.
    ///@{
    void FontColor(const QColor& V);
    void FontColor(Qt::GlobalColor V);
    void PenColor(const QColor& V);
    void PenColor(Qt::GlobalColor V);
    void LineColor(const QColor& V);
    void LineColor(Qt::GlobalColor V);
    void BrushColor(const QColor& V);
    void BrushColor(Qt::GlobalColor V);
    /// @throws EInvalidArgument for a font sized in pixels, which has no size on paper.
    void FontAssign(const QFont& V);
    ///@}
    /// @name Lines and shapes
    /// Coordinates in page units; rectangles as (X1, X2, Y1, Y2). Rectangle outlines with the
    /// pen and fills with the brush, FillRect fills only, RectLine and FrameRect outline only;
    /// Circle takes the centre and diameter D, Ellipse the centre and both diameters.
    ///@{
    void MoveTo(int32_t X, int32_t Y);
    void LineTo(int32_t X, int32_t Y);
    void Line(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2);
    void Rectangle(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2);
    void FillRect(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2);
    void RectLine(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2);
    void FrameRect(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2);
    void Circle(int32_t X, int32_t Y, int32_t D);
    void Ellipse(int32_t X, int32_t Y, int32_t DX, int32_t DY);
    ///@}

    /// @name Anchored text and text in rectangles
    /// TextOut draws with the text cell's top left at (X1, Y1). TextOutXY anchors the text at
    /// the point and TextRectXY aligns it in the box (X1, X2, Y1, Y2): the first letter is the
    /// horizontal anchor (L left, C centre, R right), the second the vertical one (T top,
    /// C centre, B bottom). Text in boxes is not clipped.
    ///@{
    void TextOut(int32_t X1, int32_t Y1, const QString& Text);
    void TextOutLT(int32_t X1, int32_t Y1, const QString& Text);
    void TextOutCT(int32_t X1, int32_t Y1, const QString& Text);
    void TextOutRT(int32_t X1, int32_t Y1, const QString& Text);
    void TextOutLC(int32_t X1, int32_t Y1, const QString& Text);
    void TextOutCC(int32_t X1, int32_t Y1, const QString& Text);
    void TextOutRC(int32_t X1, int32_t Y1, const QString& Text);
    void TextOutLB(int32_t X1, int32_t Y1, const QString& Text);
    void TextOutCB(int32_t X1, int32_t Y1, const QString& Text);
    void TextOutRB(int32_t X1, int32_t Y1, const QString& Text);
    void TextRectLT(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);
    void TextRectCT(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);
    void TextRectRT(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);
    void TextRectLC(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);
    void TextRectCC(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);
    void TextRectRC(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);
    void TextRectLB(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);
    void TextRectCB(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);
    void TextRectRB(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);
    ///@}

    /// Spreads or squeezes Text to fill the box's width exactly, narrowing the characters when
    /// the box is much too small; leaves the background transparent.
    void TextRectJust(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);
    /// Vertical writing: Text runs down one column filling the box's height exactly.
    void TextRectJustTate(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);
    /// Divides the box into Cnt equal cells side by side and puts one character into each,
    /// right-aligned; Cnt <= 0 draws nothing, a text longer than Cnt runs out to the right.
    /// Leaves the brush clear.
    void TextRectFit(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, int32_t Cnt,
                     const QString& Text);
    /// Text rotated R degrees counter-clockwise about (X, Y), the top left of its cell, with the
    /// characters at V percent of the font's average width (100 normal, 50 half width). Leaves
    /// the brush clear.
    void TextSpecial(int32_t X, int32_t Y, int32_t R, int32_t V, const QString& Text);
    /// A line of base texts with ruby in the current font, from (X, Y), the top left of the
    /// first base character's cell; with Vertical the line runs down a column whose right edge
    /// is X, in the "@" form of the font, and the ruby stands to the right of it. Ruby is set at
    /// RubySizePercent of the font's height, centred on its base; a reading longer than its base
    /// overhangs onto kana next to it by at most one ruby character and spreads the base for
    /// the rest. Each segment's base is drawn before its ruby. Leaves the brush clear.
    /// @throws ERubyError when a segment has more than one reading but not one per character.
    void TextRuby(int32_t X, int32_t Y, const std::vector<TRubySegment>& Segments,
                  bool Vertical = false);
    /// TextRectLC when the text fits the box, TextRectJust when it does not.
    void TextRectLCEx(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);
    /// TextRectCC when the text fits the box, TextRectJust when it does not.
    void TextRectCCEx(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, const QString& Text);

    /// Flows the lines of SL into the column from Xl to Xr, rows RowH apart from Yt, until the
    /// height |Yb - Yt| is used, with Japanese line-breaking rules moving at most KinsokuCnt
    /// characters at a row end (0 turns them off) and Options (justify, even spacing, right or
    /// centre, kerning). SL keeps exactly what was not drawn, its first line possibly
    /// shortened, so the next page can go on with it.
    /// @return the y just below the last row used: Yt + RowH x rows; Yt for an empty list.
    int32_t StringListOut(TStringList& SL, TFormatOptions Options, int32_t Xl, int32_t Xr,
                          int32_t Yt, int32_t Yb, int32_t RowH, int32_t KinsokuCnt);
    /// StringListOut on a QStringList: Lines keeps exactly what was not drawn.
    int32_t StringListOut(QStringList& Lines, TFormatOptions Options, int32_t Xl, int32_t Xr,
                          int32_t Yt, int32_t Yb, int32_t RowH, int32_t KinsokuCnt);
    /// Reads the text file FileName (a byte-order mark selects UTF-8 or UTF-16, otherwise the
    /// system code page) and flows it justified from Yt down to the bottom margin with rows RowH
    /// apart between Xl and Xr; what does not fit is dropped. Note that Yt comes first.
    /// @return as StringListOut.
    /// @throws EFOpenError when the file cannot be read.
    int32_t TextOutFile(int32_t Yt, int32_t Xl, int32_t Xr, int32_t RowH, const QString& FileName);
    /// The characters at the end of S's first Count characters that must not end a row, at
    /// most Limit of them; Count is reduced by their number. These are the 8 opening brackets
    /// ( [ { ｢ （ ［ ｛ 「.
    QString KinsokuLineEnd(const QString& S, int32_t& Count, int32_t Limit);
    /// The characters at the start of S that must not begin a row, at most Limit of them; Count
    /// is increased by their number. These are the 14 closing brackets and stops
    /// ) ] } . , ｣ ） ］ ｝ ． ， 」 。 、; small kana and long-vowel marks may begin a row (the
    /// tables of lbKinsokuTables; a LineBreakStrictness of lbStrict keeps those off too).
    QString KinsokuLineTop(const QString& S, int32_t& Count, int32_t Limit);

    /// The seven postal-code boxes of a Japanese envelope with the digits of Zip (only digits
    /// count, full-width too). OffsetX and OffsetY shift them on the printer only; PrtOut false
    /// leaves the boxes off the paper (the preview shows them light red); DispOffsetY shifts
    /// everything always (down in portrait, right in landscape). Leaves the pen red, width 5.
    void ZipOut(const QString& Zip, int32_t OffsetX, int32_t OffsetY, bool PrtOut,
                int32_t DispOffsetY);
    /// ZipOut in the layout of the larger envelope boxes.
    void ZipOutEx(const QString& Zip, int32_t OffsetX, int32_t OffsetY, bool PrtOut,
                  int32_t DispOffsetY);

    /// Draws the picture file FileName (BMP, EMF, WMF, ICO, JPEG, PNG, GIF by extension) at its
    /// natural size with its top left at (X1, Y1).
    /// @throws EFOpenError or EInvalidGraphic for a missing or unreadable file.
    void DrawPict(int32_t X1, int32_t Y1, const QString& FileName);
    /// Draws the picture file FileName into the box; IsFit keeps its proportions, centred.
    /// @throws EFOpenError or EInvalidGraphic for a missing or unreadable file.
    void StretchDrawPict(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2, bool IsFit,
                         const QString& FileName);
    /// Draws Pict (not taken over) stretched into ARect; null draws nothing.
    void StretchDrawBitmap(const TRect& ARect, const TBitmap* Pict);
    /// Draws Pict (not taken over) stretched into ARect; null draws nothing.
    void StretchDrawMetaFile(const TRect& ARect, const TMetafile* Pict);

    /// Half-width characters to full-width (voiced kana join).
    static QString ToZenkaku(const QString& S);
    /// Full-width characters to half-width (voiced kana split).
    static QString ToHankaku(const QString& S);
    /// Full-width letters, digits and symbols to half-width; kana stay.
    static QString AlpToHank(const QString& S);

    /// @name Stored settings
    /// Published properties, stored in window definitions. qvSetPrinter is the printer-settings
    /// component in use: the engine's internal "Default" (owned by the engine) until
    /// SetqvSetPrinter links one of yours (not owned; the engine lets go when it is freed).
    /// FormIcon is owned by the engine (SetFormIcon copies). Margins and sizes are page units;
    /// Form... settings describe the preview window; PaperColor paints the preview's paper;
    /// PrintOffsetX/Y shift the printed page; InversePrint turns it by 180 degrees; ViewClip
    /// clips drawing to the paper.
    ///@{
    bool ImageDrag() const;
    void SetImageDrag(bool Value);
    bool ImageShade() const;
    void SetImageShade(bool Value);
    TColor FormColor() const;
    void SetFormColor(TColor Value);
    const QString& AboutVCL() const;
    TqvSetPrinter* qvSetPrinter() const;
    void SetqvSetPrinter(TqvSetPrinter* Value);
    int32_t LeftMargin() const;
    void SetLeftMargin(int32_t Value) { SetMargin(3, Value); }
    int32_t TopMargin() const;
    void SetTopMargin(int32_t Value) { SetMargin(1, Value); }
    int32_t RightMargin() const;
    void SetRightMargin(int32_t Value) { SetMargin(4, Value); }
    int32_t BottomMargin() const;
    void SetBottomMargin(int32_t Value) { SetMargin(2, Value); }
    /// Left, top, right and bottom margins in millimetres (rounded to page units).
    void SetMargins(const QMarginsF& Millimetres);
    int32_t HeaderMargin() const;
    void SetHeaderMargin(int32_t Value) { SetMargin(5, Value); }
    int32_t FooterMargin() const;
    void SetFooterMargin(int32_t Value) { SetMargin(6, Value); }
    int32_t PageCount() const;
    void SetPageCount(int32_t Value);
    TqvPrevBtnOptions BtnOptions() const;
    void SetBtnOptions(TqvPrevBtnOptions Value);
    TqvPrevViewOptions ViewOptions() const;
    void SetViewOptions(TqvPrevViewOptions Value);
    const QString& Title() const;
    void SetTitle(const QString& Value);
    TCursor Cursor() const;
    void SetCursor(TCursor Value);
    int32_t FormLeft() const;
    void SetFormLeft(int32_t Value);
    int32_t FormTop() const;
    void SetFormTop(int32_t Value);
    int32_t FormWidth() const;
    void SetFormWidth(int32_t Value);
    int32_t FormHeight() const;
    void SetFormHeight(int32_t Value);
    const QString& FormName() const;
    void SetFormName(const QString& Value);
    const TIcon* FormIcon() const;
    void SetFormIcon(const TIcon* Value);
    bool FormIconBar() const;
    void SetFormIconBar(bool Value);
    TBorderIcons FormBorderIcons() const;
    void SetFormBorderIcons(TBorderIcons Value);
    TFormBorderStyle FormBorderStyle() const;
    void SetFormBorderStyle(TFormBorderStyle Value);
    TPosition FormPosition() const;
    void SetFormPosition(TPosition Value);
    bool FormCanMove() const;
    void SetFormCanMove(bool Value);
    bool FormCanResize() const;
    void SetFormCanResize(bool Value);
    TqvPrevFormWindowState FormWindowState() const;
    void SetFormWindowState(TqvPrevFormWindowState Value);
    bool FormStatusBar() const;
    void SetFormStatusBar(bool Value);
    const QString& StatusBarText() const;
    void SetStatusBarText(const QString& Value);
    TColor PaperColor() const;
    void SetPaperColor(TColor Value);
    bool ViewClip() const;
    void SetViewClip(bool Value);
    int32_t PrintOffsetX() const;
    void SetPrintOffsetX(int32_t Value);
    int32_t PrintOffsetY() const;
    void SetPrintOffsetY(int32_t Value);
    TqvPrevZoomType ZoomType() const;
    void SetZoomType(TqvPrevZoomType Value);
    bool InversePrint() const;
    void SetInversePrint(bool Value);
    ///@}

    /// @name Japanese composition
    /// Stored settings, all off by default. LineBreakStrictness chooses the rules that flowed
    /// rows (StringListOut, TextOutFile) break by: lbKinsokuTables keeps the engine's own tables,
    /// the other levels follow the Unicode line-breaking classes with the Japanese rules of that
    /// strictness, and KinsokuCnt then bounds the moves that repair a row cut inside a word.
    /// HangingPunctuation lets 「、」 and 「。」 hang past the row end under lbStrict.
    /// TateChuYoko sets runs of 2 to 4 half-width digits (with TateChuYokoLatin, Latin letters
    /// too) across the column of vertical text in one cell (TextRectJustTate, and TextSpecial
    /// and TextOut in an "@" face running down). RubySizePercent is the height of
    /// TextRuby's readings in percent of the font's (50 by default).
    ///@{
    TLineBreakStrictness LineBreakStrictness() const;
    void SetLineBreakStrictness(TLineBreakStrictness Value);
    bool HangingPunctuation() const;
    void SetHangingPunctuation(bool Value);
    bool TateChuYoko() const;
    void SetTateChuYoko(bool Value);
    bool TateChuYokoLatin() const;
    void SetTateChuYokoLatin(bool Value);
    int32_t RubySizePercent() const;
    /// @throws ERubyError for a size outside 1 to 200 percent; the size stays as it was.
    void SetRubySizePercent(int32_t Value);
    ///@}

    /// @name Events
    /// OnBeforeView (engine, after a stored page is drawn for view, so the handler can draw over
    /// it), OnNoPrintDraw (engine, after the paper is painted for view), OnPrint (engine, after
    /// each printed page); OnFormShow, OnFormClose, OnFormCloseQuery, OnFormDestroy, OnAfterView,
    /// OnResize, OnPrintButtonClick and OnPrinterSetupDialog come from the preview window with
    /// the window as Sender.
    ///@{
    const TNotifyEvent& OnFormShow() const;
    void SetOnFormShow(HandlerOf<TNotifyEvent> Value);
    const TCloseEvent& OnFormClose() const;
    void SetOnFormClose(HandlerOf<TCloseEvent> Value);
    const TCloseQueryEvent& OnFormCloseQuery() const;
    void SetOnFormCloseQuery(HandlerOf<TCloseQueryEvent> Value);
    const TNotifyEvent& OnFormDestroy() const;
    void SetOnFormDestroy(HandlerOf<TNotifyEvent> Value);
    const TqvPrevPageEvent& OnBeforeView() const;
    void SetOnBeforeView(HandlerOf<TqvPrevPageEvent> Value);
    const TqvPrevPageEvent& OnAfterView() const;
    void SetOnAfterView(HandlerOf<TqvPrevPageEvent> Value);
    const TqvPrevPageEvent& OnResize() const;
    void SetOnResize(HandlerOf<TqvPrevPageEvent> Value);
    const TqvPrevPageEvent& OnPrint() const;
    void SetOnPrint(HandlerOf<TqvPrevPageEvent> Value);
    const TqvPrevPageEvent& OnNoPrintDraw() const;
    void SetOnNoPrintDraw(HandlerOf<TqvPrevPageEvent> Value);
    const TNotifyEvent& OnPrinterSetupDialog() const;
    void SetOnPrinterSetupDialog(HandlerOf<TNotifyEvent> Value);
    const TqvPrintButtonEvent& OnPrintButtonClick() const;
    void SetOnPrintButtonClick(HandlerOf<TqvPrintButtonEvent> Value);
    ///@}

    /// @name Run-time state
    /// Not stored. Canvas is the current page's drawing surface (null when no page is open),
    /// owned by the engine. AcrobatOut is true when the printer's name holds "ACROBAT".
    /// ProcName draws page PageNumber of an on-demand document. Form is the preview window: the
    /// engine owns one it made for Show or ShowModal (freed when it closes or with the engine),
    /// not one set with SetForm or found by FormName. FormParent is the control the window is
    /// embedded in (not owned). Paper and view sizes and offsets are page units.
    ///@{
    bool ImageVisible() const;
    void SetImageVisible(bool Value);
    TCanvas* Canvas() const;
    bool AcrobatOut() const;
    const TPrevProc& ProcName() const;
    void SetProcName(TPrevProc Value);
    TComponent* Form() const;
    void SetForm(TComponent* Value);
    TComponent* FormParent() const;
    void SetFormParent(TComponent* Value);
    double ViewPaperRatio() const;
    void SetViewPaperRatio(double Value);
    double PaperRatio() const;
    int32_t PrintFromPage() const;
    void SetPrintFromPage(int32_t Value);
    int32_t PrintToPage() const;
    void SetPrintToPage(int32_t Value);
    int32_t PageNumber() const;
    void SetPageNumber(int32_t Value);
    bool UseOriginPaperSize() const;
    void SetUseOriginPaperSize(bool Value);
    int32_t PaperWidth() const;
    int32_t PaperHeight() const;
    int32_t PageWidth() const;
    int32_t PageHeight() const;
    int32_t ViewWidth() const;
    void SetViewWidth(int32_t Value);
    int32_t ViewHeight() const;
    void SetViewHeight(int32_t Value);
    int32_t TopOffset() const;
    int32_t BottomOffset() const;
    int32_t RightOffset() const;
    int32_t LeftOffset() const;
    bool Printing() const;
    const TNotifyEvent& OnClose() const;
    void SetOnClose(HandlerOf<TNotifyEvent> Value);
    ///@}

    /// @name Window companion operations
    /// UpdatePaperInfo re-reads the paper geometry from the printer; SavePrinterSettings and
    /// LoadPrinterSettings take and put back a text snapshot of the printer settings.
    ///@{
    void UpdatePaperInfo();
    QString SavePrinterSettings();
    void LoadPrinterSettings(const QString& Text);
    ///@}

    /// @cond INTERNAL
  protected:
    friend class TqvPrevForm;

    // Paper geometry and mapping.
    void SetCanvasMapping(TCanvas& ACanvas, bool PaintPaper);
    void DrawPaper(TCanvas& ACanvas, int32_t W, int32_t H);
    // Whether a bin of that name feeds tractor paper (the paper then shows its sprocket holes).
    static bool FeedsTractorPaper(const QString& BinName);
    void SetMargin(int32_t Index, int32_t Value);

    // Page canvas and page store.
    // Puts the designed paper or the linked settings on the printer and re-reads them.
    void PreparePrinter();
    void OpenPageCanvas(bool CreateNew);
    // Stores a copy of the working metafile as page PageNumber.
    void StorePage();
    // Whether page Page of a recorded document was stored (report code may skip numbers).
    bool PageRecorded(int32_t Page) const;
    void ClearPages();
    std::unique_ptr<TMetafile> CopyMetafile(const TMetafile& Source) const;
    void FixFontWidth(TCanvas& ACanvas);

    // Preview window binding.
    bool AttachForm();
    // After a failed show: the window is let go (freed when the engine made it, else hidden),
    // so that the next show builds its view again.
    void AbandonForm();

    // Stored design values.
    void ReadDesignPaperValue(TReader& Reader);
    void WriteDesignPaperValue(TWriter& Writer);
    void ReadPrinterData(TStream& Stream);
    void WritePrinterData(TStream& Stream);
    void ReadFormIcon(TStream& Stream);
    void WriteFormIcon(TStream& Stream);

  private:
    // The fields live in engine/qvPrev_p.h, so that users of this header do not rebuild when
    // they change; the window and the tests reach them through StateOf there.
    friend TCustomqvPrevState& StateOf(const TCustomqvPrev& Engine);
    std::unique_ptr<TCustomqvPrevState> FState;
    /// @endcond
};

/// The published form of the engine: a version text and the published list of its settings.
class TqvPrev : public TCustomqvPrev {
    QV_COMPONENT(TqvPrev, TCustomqvPrev)
  public:
    /// The remaining published settings, in stream order.
    static TPropList DeclareProperties();

    /// As TCustomqvPrev, with the version text set.
    explicit TqvPrev(TComponent* AOwner);
    ~TqvPrev() override;
    /// @name Engine operations
    /// As in TCustomqvPrev.
    ///@{

    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void ShowModal() override;
    void Show() override;
    void Print() override;
    ///@}
};

}  // namespace qv
