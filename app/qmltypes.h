#pragma once

// Makes every native type available to the documents, each under a module of its
// own ("mine.qt." + the type name, version 1.0), in one fixed order.
void registerQmlTypes();
