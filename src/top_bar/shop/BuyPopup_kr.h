#pragma once
// The smaller shop: free coins (the advert ladder on the coin page), boosts and chips; no coin store items
// and no lucky box. Whatever is not named here behaves as in BuyPopup.

#include <cstdint>
#include <vector>

#include "top_bar/shop/BuyPopup.h"

namespace Tarvo::Top {

class BuyPopup_kr : public BuyPopup {
public:
    static constexpr const char* kFreeCoinCountKey = "frsscoincount";

    engine::Ref<engine::Toggle> chipPageButton;
    engine::Ref<engine::GameObject> chipPage;
    engine::Ref<engine::Text> ownChipText, freeCoinLeft;
    std::vector<engine::Ref<engine::Text>> jackpot_chipAmount, jackpot_coinAmount;
    std::vector<std::int64_t> chipCoins;
    bool soundResume = true;

    // Builds the ladder, the boost page and the chip page (nothing calls it).
    void Init();
    static void BuyApply(const Lib::BuyItemInfo& item) { BuyPopup::BuyApply(item); }
    void ClosePopup() override;
    void OnClick_Coins();
    void OnClick_Booster();
    void OnClick_Chip();
    void OnClick_Buy();
    void BuyChip(int index);
    void GetFreeCoin();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void RegisterEvents() override;
    void EvPop_Buy() override;
    void EvBuy_Booster() override;
    [[nodiscard]] std::vector<engine::Toggle*> PageToggles() const override;
    void OpenPage(engine::Toggle* on) override;
    [[nodiscard]] engine::Toggle* LadderToggle() const override;
    void ShowOnly(engine::GameObject* page) override;

private:
    void OpenFor(Opener page);
    void EvPop_BuyCoin_kr() { OpenFor(&BuyPopup_kr::OpenCoinPage); }
    void EvPop_BuyBooster_kr() { OpenFor(&BuyPopup_kr::OpenBoosterPage); }
    void BuildChipPage();
    void EvBuy_ChipChange();
    engine::Routine CloseSequence(bool resume);
    engine::Routine BuyErrorClose();
};

void RegisterBuyPopup_kr(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
