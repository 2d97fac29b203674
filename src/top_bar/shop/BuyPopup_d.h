#pragma once
// The shop with a chip exchange page and a midnight countdown on its free-coin page. It shows the advert
// ladder and collects its rewards but starts no advert itself. Whatever is not named here behaves as in
// BuyPopup.

#include <cstdint>
#include <vector>

#include "top_bar/shop/BuyPopup.h"

namespace Tarvo::Top {

// The chip page's figures: coins per offer (level factor x the offer's coins), and the texts.
struct ChipPageTexts {
    std::vector<std::int64_t> coins;
    std::vector<std::string> coinTexts, chipTexts;
};
[[nodiscard]] ChipPageTexts MakeChipPage(const Lib::GlobalData& gd, bool chipSprite);
// The chip page shown: the player's chips, each offer's coins and chips.
void ShowChipPage(const ChipPageTexts& page, std::int64_t chips, const engine::Ref<engine::Text>& ownChip,
                  const std::vector<engine::Ref<engine::Text>>& coinAmounts,
                  const std::vector<engine::Ref<engine::Text>>& chipAmounts);
// Asks the server for the exchange of offer `index`, or tells the player the chips are short.
void RequestChipExchange(Lib::GlobalData& gd, int index);
// After an exchange: the chips left, the coins counting up, the mission signal.
void ShowChipExchange(std::int64_t chips, const engine::Ref<engine::Text>& ownChip);

class BuyPopup_d : public BuyPopup {
public:
    engine::Ref<engine::Toggle> chipPageButton;
    engine::Ref<engine::GameObject> chipPage;
    engine::Ref<engine::Text> ownChipText, freeCoinTime;
    std::vector<engine::Ref<engine::Text>> jackpot_chipAmount, jackpot_coinAmount;
    std::vector<std::int64_t> chipCoins;

    void ClosePopup() override;
    void OnClick_Box();
    void OnClick_Free();
    void OnClick_Chip();
    void BuyChip(int index);

protected:
    void Start() override;
    void OnEnable() override;
    void RegisterEvents() override;
    void EvPop_Buy() override;
    void EvBuy_Booster() override;
    [[nodiscard]] std::vector<engine::Toggle*> PageToggles() const override;
    void OpenPage(engine::Toggle* on) override;
    [[nodiscard]] int BoosterWidth() const override { return 4; }
    [[nodiscard]] bool ArrowGoesOn() const override;
    void ShowOnly(engine::GameObject* page) override;
    void ShowBoxPage() override { OnClick_Box(); }

private:
    void OpenFor(Opener page);
    void EvPop_BuyCoin_d() { OpenFor(&BuyPopup_d::OpenCoinPage); }
    void EvPop_BuyBooster_d() { OpenFor(&BuyPopup_d::OpenBoosterPage); }
    void EvPop_FreeCoin_d();
    void EvPop_BuyBox_d();
    void OpenFreePage();
    void BuildChipPage();
    void EvBuy_ChipChange();
    engine::Routine FreeCoinCountdown();
    engine::Routine CloseSequence();
    engine::Routine BoostCloseSequence();
};

void RegisterBuyPopup_d(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
