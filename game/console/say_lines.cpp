/*
 * Keeps timed messages in a singly linked list behind a sentinel head. say allocates a node,
 * sayline_init copies and logs its text and stamps the clock, and sayline_append links it at the
 * tail. Each sayline_draw call draws the live nodes 18 units apart, takes the time since each
 * one's last tick off its remaining milliseconds, and deletes a node that has run out when its
 * predecessor is visited.
 */
#include "game/console/say_lines.h"

#include "common/text_utils.h"
#include "engine/mox23.h"
#include "game/shared/console_log.h"
#include "game/shared/game_state.h"

sayline_t say_head;

// With no engine or input the clock reads 0, so nodes made before the engine exists start at 0.
uint32_t game_now() { return (engine && engine->input) ? engine->input->get_time() : 0; }

void sayline_init(sayline_t* node, const char* text, int32_t ms, uint8_t sentinel) {
  // The sentinel keeps a positive time and no text, so pruning never picks it.
  node->remaining = 1000;
  node->sentinel = sentinel;
  node->next = nullptr;
  if (sentinel) return;
  str_copy_pad(text, node->text, sizeof node->text);
  con_printf("%s", node->text);
  node->remaining = ms;
  node->last_tick = game_now();
}

void sayline_append(sayline_t* head, sayline_t* node) {
  while (head->next) head = head->next;
  head->next = node;
}

void sayline_draw(sayline_t* head, float top) {
  float y = top;
  for (sayline_t* node = head; node;) {
    if (!node->sentinel) {
      if (engine && engine->text) engine->text->draw_text(0, 0, y, node->text, 0);
      y += 18;
      const uint32_t now = game_now();
      // The subtraction is unsigned, so a wrapped clock still gives the right step: last
      // 4294967000 and now 296 give 592.
      node->remaining -= static_cast<int32_t>(now - node->last_tick);
      node->last_tick = now;
    }
    // The next node is checked with the time it had at the previous draw, before it is aged in
    // this pass; the loop then continues from the node after it.
    if (node->next && node->next->remaining <= 0 && !node->next->sentinel) {
      sayline_t* gone = node->next;
      node->next = gone->next;
      delete gone;
    }
    node = node->next;
  }
}

void say(const char* text, int32_t ms) {
  sayline_t* node = new sayline_t;
  sayline_init(node, text, ms, 0);
  sayline_append(&say_head, node);
}
