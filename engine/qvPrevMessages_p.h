#pragma once

// Private to the toolkit: not installed and not part of its API.
// The texts of the engine's message boxes.

namespace qv::prevmessages {

inline constexpr auto kCaption = u"印刷プレビュー制御コンポーネント";
inline constexpr auto kNothingToDraw = u"Canvasへの描画コードが見つかりません．　　";
inline constexpr auto kNoPrinter = u"プリンタがインストールされていないので印刷できません．　　";
inline constexpr auto kNoPrinterCaption = u" 印刷";
inline constexpr auto kModalWhileShown =
    u"表示中のフォームをモーダル表示で開くことはできません(矛盾)．　　";

}  // namespace qv::prevmessages
