/*
 * String constants that name a trace line's event, handed to Trace::Write by the code that emits
 * it and usable with Trace::Count by code that checks it. Both sides match on the text, not on the
 * pointer, and a misspelt constant fails to compile where a misspelt literal would quietly count
 * as another event. Being inline, the constants can be included from several source files without
 * clashing at link time.
 */
#pragma once
// The names of the trace's events (the "event" of every line), for the code that writes them and
// for the code and tests that read them back. The texts are the trace's contract: each stays as it
// is. Service records are written as "<service>_<kind>" (sim_services.cpp); the ones read back by
// name are listed with the others.

namespace sim::TraceEvent {

inline constexpr const char* ADS_CALL = "ads_call";
inline constexpr const char* ADS_CALLBACK = "ads_callback";
inline constexpr const char* ANALYTICS = "analytics";
inline constexpr const char* ANALYTICS_CALL = "analytics_call";
inline constexpr const char* ATTRIBUTION_CALL = "attribution_call";
inline constexpr const char* AUTOPILOT_PLAN = "autopilot_plan";
inline constexpr const char* AUTOPILOT_RESUME = "autopilot_resume";
inline constexpr const char* AUTOPILOT_TAP = "autopilot_tap";
inline constexpr const char* AUTOPILOT_YIELD = "autopilot_yield";
inline constexpr const char* BOT_ATTACK = "bot_attack";
inline constexpr const char* BOT_DIED = "bot_died";
inline constexpr const char* BOT_READY = "bot_ready";
inline constexpr const char* BOT_RESPAWNED = "bot_respawned";
inline constexpr const char* BOT_TARGET = "bot_target";
inline constexpr const char* BOT_WEAPON_TARGET = "bot_weapon_target";
inline constexpr const char* CAMERA_STATE = "camera_state";
inline constexpr const char* CLONES_JOINED = "clones_joined";
inline constexpr const char* CLONES_RESERVED = "clones_reserved";
inline constexpr const char* CLONES_RETURNED = "clones_returned";
inline constexpr const char* CONSENT_CALL = "consent_call";
inline constexpr const char* CONSENT_CALLBACK = "consent_callback";
inline constexpr const char* CONSENT_EVENT = "consent_event";
inline constexpr const char* COSTUME_CHANGED = "costume_changed";
inline constexpr const char* DRONE_JOINED = "drone_joined";
inline constexpr const char* DRONE_RESERVED = "drone_reserved";
inline constexpr const char* DRONE_RETURNED = "drone_returned";
inline constexpr const char* ENEMY_DIED = "enemy_died";
inline constexpr const char* ENEMY_SHOT = "enemy_shot";
inline constexpr const char* ENEMY_SPAWNED = "enemy_spawned";
inline constexpr const char* FIGHTER_STATE = "fighter_state";
inline constexpr const char* FLAG_CAPTURED = "flag_captured";
inline constexpr const char* FLAG_LOST = "flag_lost";
inline constexpr const char* FLAG_PAID = "flag_paid";
inline constexpr const char* FLAG_PROGRESS = "flag_progress";
inline constexpr const char* GATE_BADGES = "gate_badges";
inline constexpr const char* GATE_COOLDOWN_END = "gate_cooldown_end";
inline constexpr const char* GATE_COOLDOWN_START = "gate_cooldown_start";
inline constexpr const char* GATE_GRANT = "gate_grant";
inline constexpr const char* GOTO_ABANDONED = "goto_abandoned";
inline constexpr const char* GOTO_REACHED = "goto_reached";
inline constexpr const char* GROUP_COUNT = "group_count";
inline constexpr const char* HIT = "hit";
inline constexpr const char* INPUT = "input";
inline constexpr const char* KILL = "kill";
inline constexpr const char* KILL_FEED = "kill_feed";
inline constexpr const char* LEADERBOARD = "leaderboard";
inline constexpr const char* LOG_ERROR = "log_error";
inline constexpr const char* MONEY = "money";
// Has the same fields as pick_up_taken, since one lambda builds both, so the two lines can be
// paired by "name".
inline constexpr const char* PICK_UP_RESPAWNED = "pick_up_respawned";
// Comes from the pick-up lying on the map, whereas weapon_pick_up comes from the fighter. A bomb
// carries "kind" in place of "weapon".
inline constexpr const char* PICK_UP_TAKEN = "pick_up_taken";
inline constexpr const char* PLAYER_DIED = "player_died";
inline constexpr const char* PLAYER_MODE = "player_mode";
inline constexpr const char* PLAYER_POSE = "player_pose";
inline constexpr const char* PLAYER_RESPAWNED = "player_respawned";
inline constexpr const char* POP_UP = "pop_up";
// "index" is the argument of the load event, while the line's own "scene" is read from the
// application at the time of writing.
inline constexpr const char* SCENE_LOAD = "scene_load";
inline constexpr const char* SIM_END = "sim_end";
inline constexpr const char* SIM_START = "sim_start";
inline constexpr const char* SOCIAL_CALL = "social_call";
inline constexpr const char* SOUND = "sound";
// "value" is a number after SetInt and a string after SetString, so a reader must check its type.
inline constexpr const char* STORE = "store";
// Written for each DeleteKey call that returns, without a test of whether the key was held.
inline constexpr const char* STORE_DELETE = "store_delete";
inline constexpr const char* STORE_ERROR = "store_error";
inline constexpr const char* TIMER_END = "timer_end";
inline constexpr const char* TOUR_NEXT = "tour_next";
// A widget that is not shown has no text, color, fill, value or max, so readers must not expect
// them when "shown" is false.
inline constexpr const char* UI = "ui";
inline constexpr const char* WEAPON_PICK_UP = "weapon_pick_up";
// "ammo" is what remains after the shot.
inline constexpr const char* WEAPON_SHOT = "weapon_shot";
// Carries "who" alone: the weapon thrown is not named.
inline constexpr const char* WEAPON_THROW = "weapon_throw";
inline constexpr const char* ZONE_COSTUME = "zone_costume";
// Separate from zone_stay_progress_end, because a reward has its own callback; "at_entry" is the
// flag that callback passes.
inline constexpr const char* ZONE_REWARD = "zone_reward";
// "progress" is rounded to hundredths.
inline constexpr const char* ZONE_STAY_ABANDONED = "zone_stay_abandoned";
inline constexpr const char* ZONE_STAY_PROGRESS_END = "zone_stay_progress_end";
inline constexpr const char* ZONE_STAY_START = "zone_stay_start";

}  // namespace sim::TraceEvent
