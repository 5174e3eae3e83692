#!/usr/bin/env python3
"""Writes the default balance document (assets/spec/balance.json).

The numbers live here as a few rules instead of hundreds of hand-typed rows: per unit type a
base line at star 1, growth factors per star, the economy constants, the shop and chest rows and
the enemy strength by wave. Edit, run, then check the result with

    velmora balance validate assets/spec/balance.json
    velmora sim --player greedy --hours 6 --seeds 1-16 --jobs 8 --chart greedy.png
    velmora sim --player idle --hours 1 --seeds 1-16 --jobs 8

and compare with the document before the change (--spec old.json --against new.json). What the
default aims at: a greedy player progresses steadily for at least the first 100 waves (no band of
ten waves takes the median player more than an hour of game time) and goes on climbing for hours;
a player who spends nothing stalls in the first few dozen waves.
"""
import json
import os
import sys

# type id: name, move_spd, atk_spd (seconds between attacks), hp, atk, def, units per group at star 1
UNITS = {
    20001: ("Guard",           1.3, 1.1, 150, 11, 14, 4),
    20002: ("Archor",          1.2, 1.4,  70, 10,  4, 4),
    20003: ("Knight",          1.6, 1.3, 200, 15, 18, 3),
    20004: ("Spear",           1.4, 1.5, 115, 10,  8, 4),
    20005: ("DarkHunter",      1.2, 2.0,  80,  6,  5, 3),
    20006: ("OrcWarrior",      1.3, 1.5, 180, 14, 10, 4),
    20007: ("OrcChampion",     1.1, 1.9, 280, 20, 16, 3),
    20008: ("SkeletonWarrior", 1.5, 1.0,  95,  9,  6, 5),
    20009: ("Assassin",        2.2, 0.8,  85, 14,  5, 4),
    20010: ("WolfRider",       2.4, 1.1, 160, 13, 10, 3),
}
MAX_STAR = 10
HP_GROWTH = 1.42    # per star
ATK_GROWTH = 1.40
DEF_GROWTH = 1.25
ATTACK_SCALE = 2.2  # one knob for how long fights last
GROUPS_PER_TYPE = 3  # card slots per unit type on the legion screen
# Cards that recruit a unit's first group (and each further one). Low enough that the first
# session's chests (the one bought with the starting jewels and the tenth wave's) usually bring
# a recruit: they draw ten cards over ten types. Star-ups stay the long road.
RECRUIT_CARDS = 2

# The new player's legion: unit type, group index, slot (1-9), placed.
START = [
    (20001, 1, 1, True),
    (20004, 1, 2, True),
    (20001, 2, 3, True),
    (20002, 1, 4, True),
]

COMMON = {
    "id": 1,
    "level_up_value": 0.12,
    "level_1_cost": 400,
    # Levels are the coin sink of the whole game: each costs 600 more than the one before and
    # the cap lies far beyond what hours of play reach, so coins never pile up unspent (with a
    # cap of 40 a greedy player had every group there by wave 80 and nothing left to buy).
    "level_up_cost_gap": 600,
    "max_level": 200,
    "init_coin": 2000,
    "init_jewel": 150,
    "ads_fast_time": 1800,
    "enemy_level_wave": 10,
    "enemy_level_value": 10,
    "unit_die_coin": 10,
    "wave_per_coin": 5,
    "add_wave_coin_rate": 10,
    "fly_velocity": 0.02,
    "ad_jewel_time": 1800,
    "ad_chest_time": 3600,
    "time_reward_get_time": 60,
    "time_reward_get_max_time": 28800,
    "time_reward_get_coin": 150,
    "time_reward_get_jewel": 0.2,
    "wave_reward_jewel": 10,
    "damage_value": 100,
}

# (wave_min, wave_max, low, high): a row covers wave_min < w <= wave_max; -1 is open.
# Beyond wave 50 the enemies grow by half a star and part of a group at a time: one big step
# (stars 4-5 to 5-7 and 5-8 groups to 7-9 at wave 100) was a wall no player got past.
ENEMY_STAR = [(0, 10, 1, 1), (10, 20, 1, 2), (20, 35, 2, 2), (35, 50, 2, 3), (50, 70, 3, 4),
              (70, 100, 4, 5), (100, 125, 5, 6), (125, 150, 5, 7), (150, 175, 6, 7),
              (175, 200, 6, 8), (200, 225, 7, 8), (225, 250, 7, 9), (250, 300, 8, 9),
              (300, -1, 8, 10)]
ENEMY_COUNT = [(0, 3, 2, 3), (3, 10, 3, 4), (10, 25, 3, 5), (25, 50, 4, 6), (50, 75, 5, 7),
               (75, 100, 5, 8), (100, 150, 6, 8), (150, -1, 7, 9)]


def unit_rows():
    unit, stat = [], []
    for t, (name, move, atk_spd, hp, atk, df, count) in UNITS.items():
        unit.append({"id": t, "name": name, "move_spd": move, "atk_spd": atk_spd,
                     "max_card_count": GROUPS_PER_TYPE})
        for s in range(1, MAX_STAR + 1):
            stat.append({
                "id": t, "star": s,
                "hp": round(hp * HP_GROWTH ** (s - 1)),
                "atk": round(atk * ATTACK_SCALE * ATK_GROWTH ** (s - 1)),
                "def": round(df * DEF_GROWTH ** (s - 1)),
                "unit_count": min(5, count + (s - 1) // 3),
                "need_count": RECRUIT_CARDS if s == 1 else 5 * s,
                "need_coin": 5000 if s == 1 else 4000 * 2 ** (s - 1),
            })
    return unit, stat


def shop_rows():
    rows = [
        # product_type, currency_type, box_type, currency_count, price (jewels)
        (1, 2, 0, 20000, 50),     # coin packs
        (2, 2, 0, 60000, 120),
        (3, 2, 0, 200000, 350),
        (8, 3, 2, 0, 300),        # super chest
        (9, 3, 1, 0, 100),        # chest, also every tenth wave's reward
        (10, 1, 0, 25, 0),        # free jewels after an advertisement
    ]
    return [{"id": i + 1, "product_id": f"product_{p}", "product_type": p, "currency_type": c,
             "box_type": b, "currency_count": n, "price": price}
            for i, (p, c, b, n, price) in enumerate(rows)]


def chest_rows():
    rows = [
        # box_type, name, appear_count, rate, currency_type
        (1, "chest", 5, 60, 4), (1, "chest", 8000, 30, 2), (1, "chest", 10, 10, 1),
        (2, "super chest", 18, 60, 4), (2, "super chest", 30000, 30, 2), (2, "super chest", 40, 10, 1),
        (4, "free chest", 3, 55, 4), (4, "free chest", 5000, 30, 2), (4, "free chest", 8, 15, 1),
    ]
    return [{"id": i + 1, "box_type": b, "name": n, "appear_count": a, "rate": r, "currency_type": c}
            for i, (b, n, a, r, c) in enumerate(rows)]


def wave_rows(rows, lo, hi):
    return [{"id": i + 1, "wave_min": a, "wave_max": b, lo: x, hi: y} for i, (a, b, x, y) in enumerate(rows)]


def document():
    unit, stat = unit_rows()
    init = [{"id": i + 1, "unit_id": t, "index": idx, "level": 1, "star": 1, "pos_idx": slot,
             "use": 1 if placed else 0} for i, (t, idx, slot, placed) in enumerate(START)]
    return {
        "Unit": unit,
        "UnitStat": stat,
        "InitUnit": init,
        "Common": [COMMON],
        "Shop": shop_rows(),
        "Chest": chest_rows(),
        "EnemyStar": wave_rows(ENEMY_STAR, "star_min", "star_max"),
        "EnemyCount": wave_rows(ENEMY_COUNT, "count_min", "count_max"),
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "spec", "balance.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(document(), f, indent=2, ensure_ascii=False)
        f.write("\n")
    print(out)


if __name__ == "__main__":
    main()
