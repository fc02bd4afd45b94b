// The rules that matter in the page scripts (src/web/assets): every name used, strict equality,
// and no markup made from text, since a game file's names and notes reach the pages.
import js from "@eslint/js";
import globals from "globals";

const asText = "A game's texts would run as markup: set textContent, build with createElement.";

export default [
  js.configs.recommended,
  {
    files: ["**/*.js"],
    languageOptions: { ecmaVersion: 2022, sourceType: "script", globals: globals.browser },
    rules: {
      "no-unused-vars": ["error", { vars: "all", args: "after-used", caughtErrors: "all" }],
      eqeqeq: ["error", "always"],
      "no-restricted-properties": [
        "error",
        { property: "innerHTML", message: asText },
        { property: "outerHTML", message: asText },
        { property: "insertAdjacentHTML", message: asText },
        { property: "createContextualFragment", message: asText },
        { object: "document", property: "write", message: asText },
        { object: "document", property: "writeln", message: asText },
      ],
    },
  },
  // The service worker's scripts run in the worker, not in a page.
  {
    files: ["**/sw.js", "**/sw-push.js"],
    languageOptions: { globals: globals.serviceworker },
  },
];
