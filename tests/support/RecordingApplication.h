#pragma once

// Application services for tests: records message boxes, pumps and cursor changes; answers with
// NextAnswer when set (once), else with the default button. Writes nothing to stderr.

#include "platform/core/Application.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace qv {

class TRecordingApplication : public THeadlessApplication {
  public:
    struct Box {
        QString Text;
        QString Caption;
        uint32_t Flags;
    };
    int32_t MessageBox(const QString& Text, const QString& Caption, uint32_t Flags) override {
        Boxes.push_back({Text, Caption, Flags});
        const int32_t answer = NextAnswer != 0 ? NextAnswer : DefaultMessageBoxAnswer(Flags);
        NextAnswer = 0;
        return answer;
    }
    void ProcessMessages() override { ++PumpCount; }
    void SetScreenCursor(TCursor Cursor) override {
        CursorChanges.push_back(Cursor);
        THeadlessApplication::SetScreenCursor(Cursor);
    }

    std::vector<Box> Boxes;
    std::vector<TCursor> CursorChanges;
    int PumpCount = 0;
    int32_t NextAnswer = 0;  // 0: none
};

}  // namespace qv
