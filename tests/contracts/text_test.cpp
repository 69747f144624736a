// The refusals of the font operations once the library runs, each with the
// log it writes, and the font limit that the library's own font shares.
#include <functional>

#include "contract_fixture.h"
#include "sjis_literal.h"

using namespace gamelib;

namespace {

using TextContractTest = ContractTest;

// Passes face, size, type, edge and slot to CreateFontToHandle. The arguments that stay fixed are
// the same in every font these tests make.
FontHandle Font(const char* face = nullptr, int size = 16, int type = 0, int edge = -1, int slot = -1) {
  return CreateFontToHandle(face, size, 4, type, -1, edge, 0, slot, -1);
}

TEST_F(TextContractTest, Refusals) {
  Start();
  // The log is compared whole and this string has no "\r\n", so the line is expected without a
  // line break.
  const std::string cacheLine = "フォントのキャッシュ用メモリの確保に失敗しました in CreateFontToHandle"_sjis;
  const std::vector<Refusal> refusals = {
      {"a named face that cannot be made",
       [this] {
         glyphs->failFaces = {"Nowhere"};
         return Font("Nowhere");
       },
       -1, "指定のフォントの作成に失敗しました\r\n"_sjis},
      {"no face at all",
       [this] {
         glyphs->failAll = true;
         return Font();
       },
       -1, "フォントの作成に失敗しました\r\n"_sjis},
      {"a size too large for a glyph cell", [] { return Font(nullptr, 5000); }, -1, cacheLine},
      {"an edge too large for a glyph cell", [] { return Font(nullptr, 20, 3, 600); }, -1, cacheLine},
      {"the slot of the library's own font", [] { return Font(nullptr, 16, 0, -1, 0); }, -1, ""},
      {"slot 40", [] { return Font(nullptr, 16, 0, -1, 40); }, -1, ""},
      {"slot -2", [] { return Font(nullptr, 16, 0, -1, -2); }, -1, ""},
      {"DrawTextWithFont, no such font", [] { return DrawTextWithFont(0, 0, "A", 0xFFFFFF, -1, 0, 0); }, -1,
       "フォントハンドル値が異常です\r\n"_sjis},
      {"DrawTextWithFont, no such font, no text", [] { return DrawTextWithFont(0, 0, "", 0xFFFFFF, -1, 0, 0); }, 0, ""},
      {"DrawTextWithFont, no such font, null text", [] { return DrawTextWithFont(0, 0, nullptr, 0xFFFFFF, -1, 0, 0); },
       0, ""},
  };
  // The fake's failures are reset after each row, so only the row that sets them sees them.
  ExpectRefusals(refusals, [this] {
    glyphs->failAll = false;
    glyphs->failFaces.clear();
  });
  // 40 fonts exist at most, the library's own among them.
  for (int i = 0; i < kFontSlots - 1; ++i) ASSERT_NE(Font(), -1) << "font " << i;
  // The 39 fonts made above, plus the library's own, fill all 40 slots. The log is emptied so that
  // it must hold exactly the one limit line the 41st font writes.
  ForgetLog();
  EXPECT_EQ(Font(), -1);
  EXPECT_EQ(Log(), "作成できるフォントハンドル数 40 の限界を超えました\r\n"_sjis);
}

}  // namespace
