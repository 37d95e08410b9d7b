// The page's window shapes in firefox-esr (see shapes.mjs).
import { shapeTests } from './shapes.mjs';

shapeTests('firefox');
