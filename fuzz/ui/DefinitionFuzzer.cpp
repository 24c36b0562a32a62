// Reads arbitrary text as a window definition into a form whose handlers carry the names the
// toolkit's own definitions bind. A definition either builds the form, which then writes back
// to a text that builds it again, or is refused with a toolkit error that leaves no form.

#include "fuzz/core/FuzzApplication.h"
#include "fuzz/core/FuzzRequire.h"
#include "platform/core/Exception.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormDefinition.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qv {
namespace {

class TFuzzForm : public TForm {
    QV_COMPONENT(TFuzzForm, TForm)
  public:
    explicit TFuzzForm(TComponent* AOwner) : TForm(AOwner) {
        for (const char* name :
             {"FormCreate", "FormShow", "FormResize", "FormDestroy", "Click", "N1Click"})
            Handler<TNotifyEvent>(name, [](TComponent*) {});
        Handler<TCanResizeEvent>("FormCanResize", [](TComponent*, int32_t&, int32_t&, bool&) {});
        Handler<TCloseEvent>("FormClose", [](TComponent*, TCloseAction&) {});
        Handler<TCloseQueryEvent>("FormCloseQuery", [](TComponent*, bool&) {});
        Handler<TMouseWheelEvent>("FormMouseWheel",
                                  [](TComponent*, TShiftState, int32_t, TPoint, bool&) {});
        Handler<TMouseEvent>("MouseDown",
                             [](TComponent*, TMouseButton, TShiftState, int32_t, int32_t) {});
        Handler<TDragOverEvent>(
            "DragOver", [](TComponent*, TComponent*, int32_t, int32_t, TDragState, bool&) {});
        Handler<TDragDropEvent>("DragDrop", [](TComponent*, TComponent*, int32_t, int32_t) {});
        ReadDefinition(StaticClassName());
    }
};

QString DefinitionFile() {
    static const QTemporaryDir dir;
    return dir.filePath(QStringLiteral("fuzz.qvf"));
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    REQUIRE(file.write(bytes) == bytes.size());
}

// The form built from the definition at the registered path; null when it was refused.
std::unique_ptr<TFuzzForm> Build() {
    const int forms = Screen().FormCount();
    try {
        return std::unique_ptr<TFuzzForm>(TForm::Create<TFuzzForm>(nullptr));
    } catch (const Exception&) {
        REQUIRE(Screen().FormCount() == forms);
        return nullptr;
    }
}

}  // namespace
}  // namespace qv

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qv::fuzz::StartApplication<QApplication>(argc, argv);
    qv::RegisterClass<qv::TFuzzForm>();
    qv::RegisterFormDefinition(QStringLiteral("TFuzzForm"), qv::DefinitionFile());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qv;
    Write(DefinitionFile(),
          QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    std::unique_ptr<TFuzzForm> form = Build();
    if (!form) return 0;
    // What was built writes back to a definition that builds the same form.
    const QString text = FormToText(*form);
    form.reset();
    Write(DefinitionFile(), text.toUtf8());
    form = Build();
    REQUIRE(form != nullptr);
    REQUIRE(FormToText(*form) == text);
    return 0;
}
