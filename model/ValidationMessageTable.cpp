#include "model/ValidationMessageTable.h"

#include "platform/NumberText.h"

namespace vorlik {

// The codes ending in 17 (a category's VFLAW table holds no entries) carry the loader's own failure
// text, so the user learns which category's table is at fault instead of an unknown-code message.
const ValidationMessage ValidationMessageTable[] = {
    {1, "母材内半径の値が不適切です。", kPagePlant},
    {2, "母材厚さの値が不適切です。", kPagePlant},
    {3, "クラッド厚さの値が不適切です。", kPagePlant},
    {4, "クラッド厚さが母材内半径よりも大きいです。", kPagePlant},
    {5, "母材厚さとクラッド厚さの比率が不適切です。", kPagePlant},
    {6, "胴部高さの値が不適切です。", kPagePlant},
    {7, "照射温度の値が不適切です。", kPagePlant},
    {14, "母材部の板厚方向分割数が不適切です。", kPagePlant},
    {15, "クラッドの板厚方向分割数が不適切です。", kPagePlant},
    {16, "板厚方向（母材部＋クラッド）の分割数が 99 を超えています。", kPagePlant},

    {100, "母材の質量密度の内容が不適切です。", kPageMaterial},
    {101, "母材の比熱の内容が不適切です。", kPageMaterial},
    {102, "母材の熱伝導率の内容が不適切です。", kPageMaterial},
    {103, "母材の瞬間線膨張係数の内容が不適切です。", kPageMaterial},
    {104, "母材のヤング率の内容が不適切です。", kPageMaterial},
    {105, "母材のポアソン比の内容が不適切です。", kPageMaterial},
    {106, "母材の降伏応力の内容が不適切です。", kPageMaterial},
    {107, "母材の引張強さの内容が不適切です。", kPageMaterial},
    // Codes added to the table: a reference temperature of the thermal stresses that no run can use.
    {108, "母材の参照温度の値が不適切です。", kPageMaterial},
    {200, "クラッドの質量密度の内容が不適切です。", kPageMaterial},
    {201, "クラッドの比熱の内容が不適切です。", kPageMaterial},
    {202, "クラッドの熱伝導率の内容が不適切です。", kPageMaterial},
    {203, "クラッドの瞬間線膨張係数の内容が不適切です。", kPageMaterial},
    {204, "クラッドのヤング率の内容が不適切です。", kPageMaterial},
    {205, "クラッドのポアソン比の内容が不適切です。", kPageMaterial},
    {208, "クラッドの参照温度の値が不適切です。", kPageMaterial},
    {300, "溶接材の質量密度の内容が不適切です。", kPageMaterial},
    {301, "溶接材の比熱の内容が不適切です。", kPageMaterial},
    {302, "溶接材の熱伝導率の内容が不適切です。", kPageMaterial},
    {303, "溶接材の瞬間線膨張係数の内容が不適切です。", kPageMaterial},
    {304, "溶接材のヤング率の内容が不適切です。", kPageMaterial},
    {305, "溶接材のポアソン比の内容が不適切です。", kPageMaterial},
    {306, "溶接材の降伏応力の内容が不適切です。", kPageMaterial},
    {307, "溶接材の引張強さの内容が不適切です。", kPageMaterial},
    {308, "溶接材の参照温度の値が不適切です。", kPageMaterial},

    {2100, "事象名が未定義です。", kPageEvent},
    {2101, "事象データが未定義です。", kPageEvent},
    {5400, "事象頻度が未定義です。", kPageEvent},
    {5401, "最大頻度／最小頻度の大小関係が不適切です。", kPageEvent},
    {5402, "発生頻度の設定が不適切です。", kPageEvent},

    {2201, "温度履歴の内容が不適切です。", kPageOperation},
    {2203, "熱伝達係数履歴の内容が不適切です。", kPageOperation},
    {2300, "内圧履歴の内容が不適切です。", kPageOperation},

    {8, "胴部の周方向分割数の値が不適切です。", kPageWeld},
    {9, "胴部の軸方向分割数の値が不適切です。", kPageWeld},
    {10, "胴部高さが小さすぎるか、溶接線の幅×軸方向分割数が大きすぎます。", kPageWeld},
    {11, "母材内半径が小さすぎるか、溶接線の幅×周方向分割数が大きすぎます。", kPageWeld},
    {17, "周方向溶接線の幅の値が不適切です。", kPageWeld},
    {18, "軸方向溶接線の幅の値が不適切です。", kPageWeld},
    {2400, "母材部周方向の溶接残留応力分布が不適切です。", kPageWeld},
    {2401, "母材部軸方向の溶接残留応力分布が不適切です。", kPageWeld},
    {2402, "溶接部周方向の溶接残留応力分布が不適切です。", kPageWeld},
    {2403, "溶接部軸方向の溶接残留応力分布が不適切です。", kPageWeld},

    {2501, "クラッド内表面の亀裂深さが未定義です。", kPageCrack},
    {2502, "クラッド内表面の最大深さ／最小深さの大小関係が不適切です。", kPageCrack},
    {2503, "クラッド内表面の亀裂深さの設定が不適切です。", kPageCrack},
    {2507, "クラッド内表面の亀裂密度が未定義です。", kPageCrack},
    {2508, "クラッド内表面の最大密度／最小密度の大小関係が不適切です。", kPageCrack},
    {2509, "クラッド内表面の亀裂密度の設定が不適切です。", kPageCrack},
    {2513, "クラッド内表面亀裂のアスペクト比が未定義です。", kPageCrack},
    {2514, "クラッド内表面亀裂の最大／最小アスペクト比の大小関係が不適切です。", kPageCrack},
    {2515, "クラッド内表面亀裂のアスペクト比の設定が不適切です。", kPageCrack},
    {2517, "クラッド内表面亀裂の外部データが不適切です。", kPageCrack},
    {2521, "母材部内部の亀裂深さが未定義です。", kPageCrack},
    {2522, "母材部内部の最大深さ／最小深さの大小関係が不適切です。", kPageCrack},
    {2523, "母材部内部の亀裂深さの設定が不適切です。", kPageCrack},
    {2527, "母材部内部の亀裂密度が未定義です。", kPageCrack},
    {2528, "母材部内部の最大密度／最小密度の大小関係が不適切です。", kPageCrack},
    {2529, "母材部内部の亀裂密度の設定が不適切です。", kPageCrack},
    {2530, "母材部内部の亀裂位置が未定義です。", kPageCrack},
    {2531, "母材部内部の最大位置／最小位置の大小関係が不適切です。", kPageCrack},
    {2532, "母材部内部の亀裂位置の設定が不適切です。", kPageCrack},
    {2533, "母材部内部亀裂のアスペクト比が未定義です。", kPageCrack},
    {2534, "母材部内部亀裂の最大／最小アスペクト比の大小関係が不適切です。", kPageCrack},
    {2535, "母材部内部亀裂のアスペクト比の設定が不適切です。", kPageCrack},
    {2537, "母材部内部亀裂の外部データが不適切です。", kPageCrack},
    {2541, "溶接部内部の亀裂深さが未定義です。", kPageCrack},
    {2542, "溶接部内部の最大深さ／最小深さの大小関係が不適切です。", kPageCrack},
    {2543, "溶接部内部の亀裂深さの設定が不適切です。", kPageCrack},
    {2547, "溶接部内部の亀裂密度が未定義です。", kPageCrack},
    {2548, "溶接部内部の最大密度／最小密度の大小関係が不適切です。", kPageCrack},
    {2549, "溶接部内部の亀裂密度の設定が不適切です。", kPageCrack},
    {2550, "溶接部内部の亀裂位置が未定義です。", kPageCrack},
    {2551, "溶接部内部の最大位置／最小位置の大小関係が不適切です。", kPageCrack},
    {2552, "溶接部内部の亀裂位置の設定が不適切です。", kPageCrack},
    {2553, "溶接部内部亀裂のアスペクト比が未定義です。", kPageCrack},
    {2554, "溶接部内部亀裂の最大／最小アスペクト比の大小関係が不適切です。", kPageCrack},
    {2555, "溶接部内部亀裂のアスペクト比の設定が不適切です。", kPageCrack},
    {2557, "溶接部内部亀裂の外部データが不適切です。", kPageCrack},
    {2561, "母材部外表面の亀裂深さが未定義です。", kPageCrack},
    {2562, "母材部外表面の最大深さ／最小深さの大小関係が不適切です。", kPageCrack},
    {2563, "母材部外表面の亀裂深さの設定が不適切です。", kPageCrack},
    {2567, "母材部外表面の亀裂密度が未定義です。", kPageCrack},
    {2568, "母材部外表面の最大密度／最小密度の大小関係が不適切です。", kPageCrack},
    {2569, "母材部外表面の亀裂密度の設定が不適切です。", kPageCrack},
    {2573, "母材部外表面亀裂のアスペクト比が未定義です。", kPageCrack},
    {2574, "母材部外表面亀裂の最大／最小アスペクト比の大小関係が不適切です。", kPageCrack},
    {2575, "母材部外表面亀裂のアスペクト比の設定が不適切です。", kPageCrack},
    {2577, "母材部外表面亀裂の外部データが不適切です。", kPageCrack},
    {2581, "溶接部外表面の亀裂深さが未定義です。", kPageCrack},
    {2582, "溶接部外表面の最大深さ／最小深さの大小関係が不適切です。", kPageCrack},
    {2583, "溶接部外表面の亀裂深さの設定が不適切です。", kPageCrack},
    {2587, "溶接部外表面の亀裂密度が未定義です。", kPageCrack},
    {2588, "溶接部外表面の最大密度／最小密度の大小関係が不適切です。", kPageCrack},
    {2589, "溶接部外表面の亀裂密度の設定が不適切です。", kPageCrack},
    {2593, "溶接部外表面亀裂のアスペクト比が未定義です。", kPageCrack},
    {2594, "溶接部外表面亀裂の最大／最小アスペクト比の大小関係が不適切です。", kPageCrack},
    {2595, "溶接部外表面亀裂のアスペクト比の設定が不適切です。", kPageCrack},
    {2597, "溶接部外表面亀裂の外部データが不適切です。", kPageCrack},
    {2601, "母材部外側内部の亀裂深さが未定義です。", kPageCrack},
    {2602, "母材部外側内部の最大深さ／最小深さの大小関係が不適切です。", kPageCrack},
    {2603, "母材部外側内部の亀裂深さの設定が不適切です。", kPageCrack},
    {2607, "母材部外側内部の亀裂密度が未定義です。", kPageCrack},
    {2608, "母材部外側内部の最大密度／最小密度の大小関係が不適切です。", kPageCrack},
    {2609, "母材部外側内部の亀裂密度の設定が不適切です。", kPageCrack},
    {2610, "母材部外側内部の亀裂位置が未定義です。", kPageCrack},
    {2611, "母材部外側内部の最大位置／最小位置の大小関係が不適切です。", kPageCrack},
    {2612, "母材部外側内部の亀裂位置の設定が不適切です。", kPageCrack},
    {2613, "母材部外側内部亀裂のアスペクト比が未定義です。", kPageCrack},
    {2614, "母材部外側内部亀裂の最大／最小アスペクト比の大小関係が不適切です。", kPageCrack},
    {2615, "母材部外側内部亀裂のアスペクト比の設定が不適切です。", kPageCrack},
    {2617, "母材部外側内部亀裂の外部データが不適切です。", kPageCrack},
    {2621, "溶接部外側内部の亀裂深さが未定義です。", kPageCrack},
    {2622, "溶接部外側内部の最大深さ／最小深さの大小関係が不適切です。", kPageCrack},
    {2623, "溶接部外側内部の亀裂深さの設定が不適切です。", kPageCrack},
    {2627, "溶接部外側内部の亀裂密度が未定義です。", kPageCrack},
    {2628, "溶接部外側内部の最大密度／最小密度の大小関係が不適切です。", kPageCrack},
    {2629, "溶接部外側内部の亀裂密度の設定が不適切です。", kPageCrack},
    {2630, "溶接部外側内部の亀裂位置が未定義です。", kPageCrack},
    {2631, "溶接部外側内部の最大位置／最小位置の大小関係が不適切です。", kPageCrack},
    {2632, "溶接部外側内部の亀裂位置の設定が不適切です。", kPageCrack},
    {2633, "溶接部外側内部亀裂のアスペクト比が未定義です。", kPageCrack},
    {2634, "溶接部外側内部亀裂の最大／最小アスペクト比の大小関係が不適切です。", kPageCrack},
    {2635, "溶接部外側内部亀裂のアスペクト比の設定が不適切です。", kPageCrack},
    {2637, "溶接部外側内部亀裂の外部データが不適切です。", kPageCrack},
    // A code added to the table: a case whose cracks would not fit in memory is refused before a run.
    {2700, "致命：想定亀裂数の期待値が上限の 10000000 個を超えています（亀裂データがメモリに収まりません）。亀裂密度、評価領域の寸法または最大サンプル数を見直してください。", kPageCrack},

    {3100, "中性子照射量が未定義です。", kPageNeutron},
    {3101, "最大中性子照射量／最小中性子照射量の大小関係が不適切です。", kPageNeutron},
    {3102, "中性子照射量の設定が不適切です。", kPageNeutron},
    {3103, "定格負荷相当年数の値が不適切であり、中性子束が計算できません。", kPageNeutron},
    {3110, "照射量分布マップデータの読込に失敗しました。", kPageNeutron},
    {3111, "照射量分布マップデータの拡張子が不適切です。", kPageNeutron},
    {3112, "照射量分布マップデータの内容が不適切です。", kPageNeutron},

    {3200, "母材 Cu 含有量が未定義です。", kPageChemical},
    {3201, "母材の最大 Cu 含有量／最小 Cu 含有量の大小関係が不適切です。", kPageChemical},
    {3202, "母材 Cu 含有量の設定が不適切です。", kPageChemical},
    {3203, "母材 Ni 含有量が未定義です。", kPageChemical},
    {3204, "母材の 最大 Ni 含有量／最小 Ni 含有量の大小関係が不適切です。", kPageChemical},
    {3205, "母材 Ni 含有量の設定が不適切です。", kPageChemical},
    {3206, "溶接材 Cu 含有量が未定義です。", kPageChemical},
    {3207, "溶接材の最大 Cu 含有量／最小 Cu 含有量の大小関係が不適切です。", kPageChemical},
    {3208, "溶接材 Cu 含有量の設定が不適切です。", kPageChemical},
    {3209, "溶接材 Ni 含有量が未定義です。", kPageChemical},
    {3210, "溶接材の最大 Ni 含有量／最小 Ni 含有量の大小関係が不適切です。", kPageChemical},
    {3211, "溶接材 Ni 含有量の設定が不適切です。", kPageChemical},

    {3300, "母材の初期関連温度が未定義です。", kPageRTemperature},
    {3301, "母材の最大関連温度／最小関連温度の大小関係が不適切です。", kPageRTemperature},
    {3302, "母材の初期関連温度の設定が不適切です。", kPageRTemperature},
    {3303, "溶接材の初期関連温度が未定義です。", kPageRTemperature},
    {3304, "溶接材の最大関連温度／最小関連温度の大小関係が不適切です。", kPageRTemperature},
    {3305, "溶接材の初期関連温度の設定が不適切です。", kPageRTemperature},
    {3306, "打切り誤差の設定が不適切です。", kPageRTemperature},
    // A code added to the table: a standard deviation of the prediction method that no draw can use.
    {3307, "予測法の標準偏差の設定が不適切です。", kPageRTemperature},
    {3310, "最大サンプル数が不適切です。", kPageRTemperature},

    {3400, "破壊靭性式のパラメータが未定義です。", kPageToughness},
    {3402, "破壊靭性式のパラメータが未定義です。", kPageToughness},
    {3500, "亀裂伝播停止破壊靭性式のパラメータが未定義です。", kPageToughness},
    {3502, "亀裂伝播停止破壊靭性式のパラメータが未定義です。", kPageToughness},

    {9900, "最大スレッド数が不適切です。", kPageGeneral},
    // A code added to the table: a field of a case file that is no whole number, kept as read. The check
    // command names the field itself (DamagedFieldMessage); this text stands where only the code is known.
    {9901, "入力データファイルの数値が不正です。", kPageGeneral},

    {-1, "", kPageNone},
};

std::span<const ValidationMessage> ValidationMessageRows() {
    size_t count = 0;
    while (ValidationMessageTable[count].Code > 0) ++count;
    return {ValidationMessageTable, count};
}

const ValidationMessage* LookupValidationMessage(int code) {
    for (const ValidationMessage* row = ValidationMessageTable; row->Code > 0; ++row) {
        if (row->Code == code) return row;
    }
    return nullptr;
}

std::string UnknownValidationCodeMessage(int code) {
    return CFormat("致命：未知のデータエラーコード（%d）を検出しました。", code);
}

std::string ValidationMessageText(int code) {
    const ValidationMessage* row = LookupValidationMessage(code);
    return row != nullptr ? std::string(row->Text) : UnknownValidationCodeMessage(code);
}

}  // namespace vorlik
