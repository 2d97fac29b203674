#pragma once
// The prize kinds of a wheel segment; the multi-bonus game reads them after a landing. Scenes may name
// them or give their numbers.

#include "engine/object/FieldCodec.h"

namespace Tarvo::Lib {

enum class EnumWheelSlotType : int { Coin = 0, Ticket = 1, Jackpot = 2, Bonus = 3, FreeSpin = 4 };

} // namespace Tarvo::Lib

template <>
struct engine::EnumNames<Tarvo::Lib::EnumWheelSlotType> {
    static const EnumNameList<Tarvo::Lib::EnumWheelSlotType>& names() {
        using T = Tarvo::Lib::EnumWheelSlotType;
        static const EnumNameList<T> list{{"Coin", T::Coin},
                                          {"Ticket", T::Ticket},
                                          {"Jackpot", T::Jackpot},
                                          {"Bonus", T::Bonus},
                                          {"FreeSpin", T::FreeSpin}};
        return list;
    }
};
