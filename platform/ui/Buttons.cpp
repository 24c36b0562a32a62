// Speed buttons with two-image glyphs, and push buttons.

#include "platform/ui/Buttons.h"

#include "platform/core/Filer.h"
#include "platform/ui/Form.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

namespace qv {

// Draws a speed button by hand and wraps a Qt push button as a control. For the speed button,
// setters store a value and ask for a redraw, the mouse methods switch FPressed, and Paint turns
// that state into bevel, glyph and caption. The push button leaves drawing to Qt; its clicked
// signal enters Click, which hands the modal result to the enclosing form before the inherited
// click runs.
TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    Widget()->resize(23, 22);
    Widget()->setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::SetGlyph(const QImage& Value) {
    FGlyph.SetImage(Value);
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int32_t Value) {
    // CurrentGlyph divides by this count, so it must never be zero; 0 becomes 1 and 9 becomes 4.
    FNumGlyphs = std::clamp(Value, 1, 4);
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int32_t Value) {
    FSpacing = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(int32_t Value) {
    // A negative value makes Paint centre the content; zero or more is the distance from the left
    // or top edge.
    FMargin = Value;
    Invalidate();
}

void TSpeedButton::SetFlat(bool Value) {
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
    FTransparent = Value;
    Invalidate();
}

QImage TSpeedButton::CurrentGlyph() const {
    if (FGlyph.Empty()) return {};
    // Integer division: a strip 33 pixels wide with 2 images gives 16 each, and the last column is
    // not shown.
    const int w = FGlyph.Image().width() / FNumGlyphs;
    int index = 0;
    // Disabled is tested before pressed, so it wins when both hold. With too few images the index
    // stays 0, the normal picture.
    if (!Enabled() && FNumGlyphs > 1) {
        index = 1;
    } else if (FPressed && FNumGlyphs > 2) {
        index = 2;
    }
    return FGlyph.Image().copy(index * w, 0, w, FGlyph.Image().height());
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    if (Button == mbLeft && Enabled()) {
        FPressed = true;
        // Repaint draws at once, so the pressed look is on screen before the inherited handler
        // runs.
        Repaint();
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    // Tests FPressed rather than Enabled, so a button disabled while held down still comes up on
    // release.
    if (Button == mbLeft && FPressed) {
        FPressed = false;
        Repaint();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::Paint(QPainter& Painter) {
    const QRect r(0, 0, Width(), Height());
    if (!FTransparent) Painter.fillRect(r, QColorOf(EffectiveColor()));
    // A flat button gets its bevel only while it is pressed.
    if (!FFlat || FPressed) {
        QStyleOptionButton opt;
        opt.initFrom(Widget());
        opt.rect = r;
        opt.state |= FPressed ? QStyle::State_Sunken : QStyle::State_Raised;
        if (!Enabled()) opt.state &= ~QStyle::State_Enabled;
        Widget()->style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &Painter, Widget());
    }
    const QImage glyph = CurrentGlyph();
    const QFontMetrics fm(Widget()->font());
    const QString caption = Caption();
    const QSize text =
        caption.isEmpty() ? QSize() : fm.size(Qt::TextShowMnemonic | Qt::TextSingleLine, caption);
    const QSize g = glyph.isNull() ? QSize() : glyph.size();
    // Spacing counts only when there are both a glyph and a caption to separate.
    const int gap = !glyph.isNull() && !caption.isEmpty() ? FSpacing : 0;
    const bool vertical = FLayout == blGlyphTop || FLayout == blGlyphBottom;
    const int total = vertical ? g.height() + gap + text.height() : g.width() + gap + text.width();
    const int along = vertical ? r.height() : r.width();
    // Example for a glyph on the left: width 80, glyph 16, gap 4 and text 30 make a total of 50,
    // so the content starts at 15 and the caption at 15 + 16 + 4 = 35.
    const int start = FMargin < 0 ? (along - total) / 2 : FMargin;
    const int shift = FPressed ? 1 : 0;
    QPoint glyphAt, textAt;
    const bool glyphFirst = FLayout == blGlyphTop || FLayout == blGlyphLeft;
    const int first = start;
    const QSize lead = glyphFirst ? g : text;
    const int second = start + (vertical ? lead.height() : lead.width()) + gap;
    if (vertical) {
        glyphAt = QPoint((r.width() - g.width()) / 2, glyphFirst ? first : second);
        textAt = QPoint((r.width() - text.width()) / 2, glyphFirst ? second : first);
    } else {
        glyphAt = QPoint(glyphFirst ? first : second, (r.height() - g.height()) / 2);
        textAt = QPoint(glyphFirst ? second : first, (r.height() - text.height()) / 2);
    }
    if (!glyph.isNull()) {
        // A single image has no disabled version, so it is drawn faded; the opacity is then put
        // back so that the caption is not faded too.
        if (!Enabled() && FNumGlyphs == 1) Painter.setOpacity(0.4);
        Painter.drawImage(glyphAt + QPoint(shift, shift), glyph);
        Painter.setOpacity(1.0);
    }
    if (!caption.isEmpty()) {
        Painter.setFont(Widget()->font());
        Painter.setPen(QColorOf(Enabled() ? Font().Color() : clGrayText));
        Painter.drawText(QRect(textAt + QPoint(shift, shift), text),
                         Qt::TextShowMnemonic | Qt::AlignCenter, caption);
    }
}

void TSpeedButton::DefineProperties(TFiler& Filer) {
    TGraphicControl::DefineProperties(Filer);
    // The glyph travels as the raw bytes kept by FGlyph, not as a published property, and is
    // written only when there is one.
    Filer.DefineBinaryProperty(
        QStringLiteral("Glyph.Data"),
        [this](TStream& s) {
            FGlyph.SetData(s.ReadAll());
            Invalidate();
        },
        [this](TStream& s) { s.WriteBuffer(FGlyph.Data().constData(), FGlyph.Data().size()); },
        !FGlyph.Empty());
}

TPropList TSpeedButton::DeclareProperties() {
    using P = TProps<TSpeedButton>;
    // The last argument of each entry repeats the starting value of its field in the class; change
    // both together.
    return {
        P::Bool("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false),
        P::Enum("Layout", ButtonLayoutInfo, &TSpeedButton::Layout, &TSpeedButton::SetLayout,
                blGlyphLeft),
        P::Int("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, -1),
        P::Int("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, 1),
        P::Int("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, 4),
        P::Bool("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent, true),
    };
}

// ---- push button ----

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner), FButton(new QPushButton) {
    // Replaces and deletes the plain widget made by the TControl constructor. From here on the
    // base class owns the button and deletes it.
    SetWidget(FButton);
    FButton->resize(75, 25);
    SetTabStop(true);
    // With FButton as context, the connection ends when the button is destroyed.
    QObject::connect(FButton, &QPushButton::clicked, FButton, [this] { Click(); });
}

void TButton::SetCaption(const QString& Value) {
    // The base keeps the caption, but the Qt button paints its own text and must be told
    // separately.
    TWinControl::SetCaption(Value);
    FButton->setText(Value);
}

void TButton::SetDefault(bool Value) {
    FDefault = Value;
    FButton->setDefault(Value);
}

void TButton::Click() {
    if (FModalResult != mrNone) {
        // Climbs through panels and other containers to the nearest form and stops there, so an
        // outer form is not touched. Without a form the click goes on as usual.
        for (TWinControl* p = Parent(); p != nullptr; p = p->Parent()) {
            if (auto* form = dynamic_cast<TForm*>(p)) {
                form->SetModalResult(FModalResult);
                break;
            }
        }
    }
    TWinControl::Click();
}

TPropList TButton::DeclareProperties() {
    using P = TProps<TButton>;
    return {
        P::Bool("Default", &TButton::Default, &TButton::SetDefault, false),
        P::Int("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0),
    };
}

}  // namespace qv
